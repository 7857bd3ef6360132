/*
 * Runs the speech program once for each call and decodes what it writes. Speak turns the voice
 * into arguments, starts the child on two channels, sends the text, closes that side to mark its
 * end, reads the sound until the child closes its output, and only then collects the exit status.
 * That order matters, since a wrong one can leave both processes waiting for each other.
 */
#include "soundgen/SpeechSynth.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// POSIX leaves this declaration to the program; it passes our environment on to the child.
extern char** environ;

namespace ew::soundgen {

namespace {

// Both ends of a one-way channel, closed when it goes out of scope. The text goes in through a
// socket pair rather than a pipe, so that a program that ends without reading it gives an error
// (send with MSG_NOSIGNAL) instead of a SIGPIPE that would end this process.
struct Channel {
    // -1 marks an end as closed, so the Close methods can be called early and again by the
    // destructor.
    int read = -1;
    int write = -1;
    explicit Channel(bool socket) {
        int fds[2];
        // Close-on-exec keeps the original descriptors out of the child, which gets only the
        // copies made by dup2. If it inherited the write end of its own input, it would never see
        // the end of the text.
        const int made =
            socket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) : pipe2(fds, O_CLOEXEC);
        if (made != 0)
            throw std::runtime_error(std::string("cannot make a channel: ") + std::strerror(errno));
        read = fds[0];
        write = fds[1];
    }
    ~Channel() {
        CloseRead();
        CloseWrite();
    }
    // A copy would close the same descriptor numbers a second time, when they may already belong
    // to something else.
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

}  // namespace

bool SpeechSynth::ValidVariant(const std::string& variant) {
    // A leading '-' could be taken for an option, as the name becomes an argument of its own.
    if (variant.empty() || variant.size() > 40 || variant[0] == '-') return false;
    for (const char c : variant) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Each value is a separate argument after its option, so no quoting is needed. The numbers are not
// range-checked here; VoiceSet::ReadAll does that for recipe voices.
std::vector<std::string> SpeechSynth::Arguments(const SpeechVoice& v) {
    return {"-v",       v.variant,
            "-p",       std::to_string(v.pitch),
            "-s",       std::to_string(v.speed),
            "-a",       std::to_string(v.amplitude),
            "-g",       std::to_string(v.wordGap),
            "-b",       "1",  // the text is UTF-8
            "--stdout", "--stdin"};
}

MonoSound SpeechSynth::Speak(const SpeechVoice& voice, const std::string& text,
                             const std::string& name) const {
    if (!ValidVariant(voice.variant))
        throw std::runtime_error(name + ": not a speech voice: " + voice.variant);
    const std::string program = program_.string();
    std::vector<std::string> args = Arguments(voice);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of args, so args must stay unchanged until the spawn; the list
    // must end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Channel input(true), output(false);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno, and searches PATH when the name
    // has no slash.
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(name + ": cannot start " + program + ": " + std::strerror(spawned));
    // The parent must drop its copies of the child's ends. With output.write still open here, the
    // read loop below would never see the end of the output.
    input.CloseRead();
    output.CloseWrite();

    // The text is far smaller than a socket's buffer, so sending it all before reading cannot block.
    bool written = true;
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = send(input.write, text.data() + at, text.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Remembered rather than thrown, so that the child is still read out and waited for.
            written = false;
            break;
        }
        at += static_cast<std::size_t>(n);
    }
    input.CloseWrite();

    std::vector<std::uint8_t> bytes;
    std::uint8_t block[16384];
    // Reading has to finish before waitpid: a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t n = read(output.read, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.insert(bytes.end(), block, block + n);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Checked before `written`, because a program that fails early can also break the sending, and
    // its failure is then the one reported.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(name + ": " + program + " failed for voice " + voice.variant);
    if (!written) throw std::runtime_error(name + ": cannot hand the text to " + program);
    return ReadStreamedWav(bytes, name);
}

}  // namespace ew::soundgen
