#pragma once
// Animation clips from glTF 2.0 node animations (.gltf or .glb). Each glTF animation becomes one
// clip named after it ("animation<index>" when unnamed); its channels address nodes by the path of
// node names from the scene's root nodes down ("Body/Arm"; an unnamed node is "node<index>"), so an
// Animator whose object holds the model's root nodes as children finds them. Clips do not loop
// (glTF has no such flag; the controller's state decides) and carry no events. CUBICSPLINE keys
// are played linearly through their values; morph-target weights are ignored. Values are mirrored
// in X like the model loader's node placements (glTF is right-handed, the engine left-handed), so
// a clip moves the model it was made for as any glTF viewer shows it.
//
// Throws DataError naming the source and the part of the file at fault.
#include <cstdint>
#include <span>
#include <string>

#include "platform/anim/AnimationClipSet.h"

namespace ew {

// From a file; external buffers are read only from the file's own folder or below it.
AnimationClipSet LoadGltfClips(const std::string& path);
// From the bytes of a file; buffers must be embedded (data URIs or a .glb's binary chunk).
// An empty source leaves the messages without a leading "<source>: ".
AnimationClipSet LoadGltfClips(std::span<const std::uint8_t> bytes, const std::string& source);

}  // namespace ew
