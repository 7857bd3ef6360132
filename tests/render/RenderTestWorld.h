/*
 * Sets up a fresh world with a Renderer for each render test and offers helpers that put a mesh
 * object or the main camera into it.
 */
#pragma once
// A World with the render components registered and a Renderer system, for tests without a GPU.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"

namespace ew::test {

class RenderTestWorld : public ::testing::Test {
protected:
    RenderTestWorld() {
        // Registered before the world is made from this registry.
        RegisterRenderComponents(registry);
        world = std::make_unique<World>(registry);
        renderer = &world->AddSystem<Renderer>();
    }

    GameObject& MeshObject(const std::string& name, PrimitiveType type, Vec3 position) {
        GameObject& go = world->CreateGameObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>().SetPrimitive(type);
        go.AddComponent<MeshRenderer>();
        return go;
    }

    Camera& CameraAt(Vec3 position, Vec3 euler = {0, 0, 0}) {
        GameObject& go = world->CreateGameObject("Camera");
        // The tag is what marks this camera as the main one.
        go.tag = Camera::kMainCameraTag;
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }

    // Declared before the world and therefore destroyed after it.
    ComponentRegistry registry;
    std::unique_ptr<World> world;
    // Points to the system that was added to the world; it is not owned here and must not be used
    // once the world is gone.
    Renderer* renderer = nullptr;
};

}  // namespace ew::test
