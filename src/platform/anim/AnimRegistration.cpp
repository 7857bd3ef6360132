/*
 * Registers two asset kinds whose decoding is split in two, and the component that plays them. The
 * decode step parses bytes into a Decoded and stores any data error as text; the finish step,
 * which knows the path, turns that text into an exception or hands out the value.
 */
#include "platform/anim/AnimRegistration.h"

#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/GltfClipLoader.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneFile.h"

namespace ew {

namespace {

// Decoding runs on a worker that knows only the key; the main-thread step names the file.
template <class T>
struct Decoded {
    // Stays null when decoding failed; error is then filled in, and Finish throws before anyone
    // reads the value.
    std::shared_ptr<T> value;
    std::string error;
};

template <class T>
std::shared_ptr<T> Finish(Decoded<T>& d, const AssetFinishContext& c) {
    if (!d.error.empty()) throw DataError(c.path + ": " + d.error);
    return d.value;
}

}  // namespace

void RegisterAnimAssetKinds(AssetCatalogue& catalogue) {
    catalogue.kinds().Add<AnimationClipSet, Decoded<AnimationClipSet>>(
        "anim-gltf",
        [](AssetBytes bytes, const std::string&) {
            auto d = std::make_shared<Decoded<AnimationClipSet>>();
            try {
                // The loader gets an empty source name because no path is known yet; Finish puts
                // the path in front of the message.
                d->value = std::make_shared<AnimationClipSet>(LoadGltfClips(bytes, std::string()));
            } catch (const DataError& e) {
                d->error = e.what();
            }
            return d;
        },
        &Finish<AnimationClipSet>);
    catalogue.kinds().Add<AnimatorController, Decoded<AnimatorController>>(
        "animator",
        [](AssetBytes bytes, const std::string&) {
            auto d = std::make_shared<Decoded<AnimatorController>>();
            try {
                d->value = std::make_shared<AnimatorController>(
                    ParseAnimatorController(Json::parse(bytes.begin(), bytes.end()), std::string()));
            } catch (const Json::parse_error& e) {
                // Reaches the user as "<path>: not valid JSON: <reason>" once Finish has added the
                // path.
                d->error = std::string("not valid JSON: ") + e.what();
            } catch (const DataError& e) {
                d->error = e.what();
            }
            return d;
        },
        [](Decoded<AnimatorController>& d, const AssetFinishContext& c) {
            auto controller = Finish(d, c);
            // The parser was given an empty source, so the path is filled in here, after Finish
            // has ruled out a failed parse.
            controller->source = c.path;
            return controller;
        });
}

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
}

}  // namespace ew
