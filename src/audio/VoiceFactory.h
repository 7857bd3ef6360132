#pragma once
// The ten character voice sets. Each loads the clips of its label ("M_01" ... "F_04") and plays them
// at one source volume. The loader keeps the current walker's voices:
//
//   std::unique_ptr<VoiceFactory> set = VoiceFactory::Create(voiceType);  // invalid_argument: not a type
//   _playerVoices.clear();                // the old set's lines stop being found at once
//   _playerVoiceVolume = set->volume();
//   Handle<Load> self(this);
//   _voiceSetLoad = set->Load(world(), [self](const std::shared_ptr<const VoiceClipMap>& clips) {
//       Load* load = self.Get();
//       // A later VoiceSet started another load: this one is stale.
//       if (load && load->_voiceSetLoad == clips) load->_playerVoices = *clips;
//   });
//
// Load returns the set's map at once, still empty; the same map fills when the label load completes
// (on a later frame), and then the callback runs with it. The map is shared, so it stays valid after
// the factory is gone, and its identity tells one load from the next.
#include <functional>
#include <memory>
#include <string>

#include "audio/PlayerVoices.h"
#include "audio/Voice.h"

namespace ew {

class World;

class VoiceFactory {
public:
    using LoadedCallback = std::function<void(const std::shared_ptr<const VoiceClipMap>& clips)>;

    // The ten sets: one class each, differing only in the label they load.
    template <Voice::VoiceType T>
    class Set;
    using VoiceM01 = Set<Voice::VoiceType::M_01>;
    using VoiceM02 = Set<Voice::VoiceType::M_02>;
    using VoiceM03 = Set<Voice::VoiceType::M_03>;
    using VoiceM04 = Set<Voice::VoiceType::M_04>;
    using VoiceM05 = Set<Voice::VoiceType::M_05>;
    using VoiceM06 = Set<Voice::VoiceType::M_06>;
    using VoiceF01 = Set<Voice::VoiceType::F_01>;
    using VoiceF02 = Set<Voice::VoiceType::F_02>;
    using VoiceF03 = Set<Voice::VoiceType::F_03>;
    using VoiceF04 = Set<Voice::VoiceType::F_04>;

    virtual ~VoiceFactory() = default;

    // A new set of the type's class; std::invalid_argument naming "type" for a value outside the ten.
    static std::unique_ptr<VoiceFactory> Create(Voice::VoiceType type);

    // The source volume of every line of the set.
    virtual float volume() const = 0;
    virtual void volume(float value) = 0;
    // The map of the latest Load (nullptr before the first).
    virtual std::shared_ptr<VoiceClipMap> _voiceDic() const = 0;
    virtual void _voiceDic(std::shared_ptr<VoiceClipMap> clips) = 0;

    // Starts the label load through the world's AssetCatalogue and returns the new, empty map; on
    // completion every loaded clip is entered under its name (empty if the load failed) and then
    // loaded(map) runs (if given), on the main thread. Without a catalogue the map stays empty and
    // loaded never runs.
    virtual std::shared_ptr<const VoiceClipMap> Load(World& world, LoadedCallback loaded) = 0;

    // The set's type (its label is Voice::Name(type())).
    virtual Voice::VoiceType type() const = 0;

private:
    class LabelledSet;
};

// The sets differ only in their label; the shared part holds the backing fields.
class VoiceFactory::LabelledSet : public VoiceFactory {
public:
    float volume() const override { return volume_; }
    void volume(float value) override { volume_ = value; }
    std::shared_ptr<VoiceClipMap> _voiceDic() const override { return voiceDic_; }
    void _voiceDic(std::shared_ptr<VoiceClipMap> clips) override { voiceDic_ = std::move(clips); }
    std::shared_ptr<const VoiceClipMap> Load(World& world, LoadedCallback loaded) override;
    Voice::VoiceType type() const override { return type_; }

protected:
    explicit LabelledSet(Voice::VoiceType type) : type_(type) {}

private:
    Voice::VoiceType type_;
    float volume_ = 0.7f;
    std::shared_ptr<VoiceClipMap> voiceDic_;
};

template <Voice::VoiceType T>
class VoiceFactory::Set final : public VoiceFactory::LabelledSet {
public:
    Set() : LabelledSet(T) {}
};

}  // namespace ew
