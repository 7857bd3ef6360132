#include "platform/render/GlDevice.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <stdexcept>

#include "platform/render/Camera.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UiDrawList.h"

namespace ew {

namespace {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

unsigned Compile(GLenum kind, const std::string& source, const char* what) {
    const unsigned shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + what +
                                 (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

void Attribute(unsigned index, int size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

// Draws (and clears) make the driver compile code for the GL state, which it keeps to the end of
// the process.
void DrawIndexed(std::uint32_t count, std::uint32_t firstIndex) {
    const IgnoreDriverAllocations compiling;
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
}

void DrawFullScreenTriangle() {
    const IgnoreDriverAllocations compiling;
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int GlDevice::Program::Uniform(const char* name) {
    auto it = uniforms.find(name);
    if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
    return it->second;
}

GlDevice::Program GlDevice::Build(const ShaderSource& source, const char* what) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, WithVersion(api_, source.vertex), what);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, WithVersion(api_, source.fragment), what);
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        glDeleteProgram(p.id);
        throw std::runtime_error(std::string("the ") + what + " shader does not link: " + log);
    }
    return p;
}

GlDevice::GlDevice(GlApi api) : api_(api) {
    const IgnoreDriverAllocations compiling;  // the driver's shader compiler keeps caches
    mesh_ = Build(shaders::kMesh, "mesh");
    sky_ = Build(shaders::kSky, "sky");
    sprite_ = Build(shaders::kSprite, "sprite");
    ui_ = Build(shaders::kUi, "UI");
    vignette_ = Build(shaders::kVignette, "vignette");

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    Attribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    Attribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    Attribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlDevice::~GlDevice() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    UseOffscreenTarget(0, 0);
    glDeleteTextures(1, &white_);
    const unsigned vaos[] = {emptyVao_, spriteVao_, uiVao_};
    glDeleteVertexArrays(3, vaos);
    const unsigned buffers[] = {spriteVbo_, spriteIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, buffers);
    for (Program* p : {&mesh_, &sky_, &sprite_, &ui_, &vignette_}) glDeleteProgram(p->id);
}

void GlDevice::UseOffscreenTarget(int width, int height) {
    if (fbo_) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colorRb_);
        glDeleteRenderbuffers(1, &depthRb_);
        fbo_ = colorRb_ = depthRb_ = 0;
    }
    if (width <= 0 || height <= 0) return;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        UseOffscreenTarget(0, 0);
        throw std::runtime_error("the offscreen framebuffer is not complete");
    }
}

void GlDevice::BeginFrame(int width, int height) {
    stats_ = {};
    targetWidth_ = width;
    targetHeight_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

const GlDevice::GpuMesh& GlDevice::MeshFor(const MeshPtr& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    const bool stale = g.owner.expired() || g.owner.lock() != std::static_pointer_cast<const void>(mesh);
    if (g.vao && !stale && g.revision == mesh->revision) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.revision = mesh->revision;
    std::vector<MeshVertex> vertices(mesh->positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh->positions[i];
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        vertices[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    Attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    glBindVertexArray(0);
    return g;
}

unsigned GlDevice::TextureFor(const ImagePtr& image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
        return white_;
    GpuTexture& t = textures_[image.get()];
    const bool stale = t.owner.expired() || t.owner.lock() != std::static_pointer_cast<const void>(image);
    if (t.id && !stale && t.revision == image->revision) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.owner = image;
    t.revision = image->revision;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

void GlDevice::SetBlend(const Material& m) {
    if (!m.IsBlended()) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (m.renderMode == RenderMode::Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void GlDevice::DrawSky(const CameraPass& pass) {
    const Material& sky = *pass.skybox;
    const Mat4 rotationOnly =
        pass.projection.ProjectionMatrix() * Mat4(glm::mat3(pass.projection.ViewMatrix()));
    const Mat4 inverse = glm::inverse(rotationOnly);
    glUseProgram(sky_.id);
    glUniformMatrix4fv(sky_.Uniform("u_inverseViewProj"), 1, GL_FALSE, &inverse[0][0]);
    glUniform1f(sky_.Uniform("u_rotation"), sky.GetFloat("_Rotation"));
    glUniform1f(sky_.Uniform("u_exposure"), sky.HasFloat("_Exposure") ? sky.GetFloat("_Exposure") : 1.0f);
    const auto color = [&](const char* uniform, const char* property) {
        const Color c = sky.GetColor(property);
        glUniform3f(sky_.Uniform(uniform), c.r, c.g, c.b);
    };
    color("u_skyColor", "_SkyColor");
    color("u_horizonColor", "_HorizonColor");
    color("u_groundColor", "_GroundColor");
    color("u_sunColor", "_SunColor");
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    DrawFullScreenTriangle();
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void GlDevice::DrawMesh(const DrawItem& item) {
    const Material& m = *item.material;
    const GpuMesh& g = MeshFor(item.mesh);
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    SetBlend(m);
    if (m.cullBackFaces && m.shader != ShaderKind::Ghost) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(mesh_.Uniform("u_model"), 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix3fv(mesh_.Uniform("u_normalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(mesh_.Uniform("u_uvTransform"), m.mainTextureScale.x, m.mainTextureScale.y,
                m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform4f(mesh_.Uniform("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
    const int mode = m.shader == ShaderKind::Unlit ? 1 : m.shader == ShaderKind::Ghost ? 2 : 0;
    glUniform1i(mesh_.Uniform("u_mode"), mode);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
    glBindVertexArray(g.vao);
    DrawIndexed(sub.indexCount, sub.firstIndex);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(sub.indexCount / 3);
}

void GlDevice::Upload(const std::vector<SpriteVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

void GlDevice::DrawSprites(const SpriteGeometry& geometry, const Material& m, const CameraPass& pass) {
    if (geometry.indices.empty()) return;
    const Mat4 viewProj = pass.projection.ViewProjection();
    glUseProgram(sprite_.id);
    glUniformMatrix4fv(sprite_.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform4f(sprite_.Uniform("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
    SetBlend(m);
    glDisable(GL_CULL_FACE);
    Upload(geometry.vertices, geometry.indices);
    DrawIndexed(static_cast<std::uint32_t>(geometry.indices.size()), 0);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(geometry.indices.size() / 3);
}

void GlDevice::DrawCamera(const CameraPass& pass, const RenderQueue& queue) {
    ++stats_.cameras;
    const auto flags = static_cast<CameraClearFlags>(pass.clearFlags);
    glDepthMask(GL_TRUE);
    if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        const IgnoreDriverAllocations compiling;  // clears are compiled too
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (flags == CameraClearFlags::DepthOnly) {
        const IgnoreDriverAllocations compiling;
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (flags == CameraClearFlags::Skybox && pass.skybox) DrawSky(pass);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    const Mat4 viewProj = pass.projection.ViewProjection();
    const Vec3 light = glm::normalize(pass.lightDirection);
    const auto useMeshProgram = [&] {
        glUseProgram(mesh_.id);
        glUniformMatrix4fv(mesh_.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(mesh_.Uniform("u_lightDir"), light.x, light.y, light.z);
        glUniform3f(mesh_.Uniform("u_lightColor"), pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
        glUniform3f(mesh_.Uniform("u_ambient"), pass.ambient.r, pass.ambient.g, pass.ambient.b);
        glUniform3f(mesh_.Uniform("u_cameraPos"), pass.projection.position.x, pass.projection.position.y,
                    pass.projection.position.z);
        glUniform1i(mesh_.Uniform("u_texture"), 0);
    };
    useMeshProgram();
    for (const DrawItem& item : queue.opaque) DrawMesh(item);

    bool meshProgram = true;
    for (const DrawItem& item : queue.blended) {
        if (item.kind == DrawItem::Kind::Mesh) {
            if (!meshProgram) useMeshProgram();
            meshProgram = true;
            DrawMesh(item);
            continue;
        }
        meshProgram = false;
        scratch_.Clear();
        if (item.kind == DrawItem::Kind::Line) {
            AppendLine(static_cast<const LineRenderer&>(*item.component), *item.material, pass.projection,
                       scratch_);
        } else {
            AppendParticles(static_cast<const ParticleSystem&>(*item.component), pass.projection, scratch_);
        }
        DrawSprites(scratch_, *item.material, pass);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlDevice::DrawVignette(Color color, float intensity, float smoothness) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(vignette_.id);
    glUniform4f(vignette_.Uniform("u_color"), color.r, color.g, color.b, color.a);
    glUniform1f(vignette_.Uniform("u_intensity"), intensity);
    glUniform1f(vignette_.Uniform("u_smoothness"), smoothness);
    glUniform1f(
        vignette_.Uniform("u_aspect"),
        targetHeight_ > 0 ? static_cast<float>(targetWidth_) / static_cast<float>(targetHeight_) : 1.0f);
    glBindVertexArray(emptyVao_);
    DrawFullScreenTriangle();
    glBindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void GlDevice::DrawUi(const UiDrawList& list, Vec2 screenSize) {
    if (list.commands.empty() || list.vertices.empty() || screenSize.x <= 0 || screenSize.y <= 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(ui_.Uniform("u_screen"), screenSize.x, screenSize.y);
    glUniform1i(ui_.Uniform("u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiDrawCommand& c : list.commands) {
        // Commands that reach past the index list are skipped rather than read out of bounds.
        if (c.indexCount == 0 || c.firstIndex > list.indices.size() ||
            c.indexCount > list.indices.size() - c.firstIndex)
            continue;
        glBindTexture(GL_TEXTURE_2D, TextureFor(c.image));
        DrawIndexed(c.indexCount, c.firstIndex);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(c.indexCount / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlDevice::EndFrame() {
    std::erase_if(meshes_, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ibo);
        return true;
    });
    std::erase_if(textures_, [](auto& entry) {
        if (!entry.second.owner.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

Image GlDevice::ReadPixels() const {
    Image image;
    image.width = targetWidth_;
    image.height = targetHeight_;
    image.rgba.resize(static_cast<std::size_t>(targetWidth_) * targetHeight_ * 4);
    if (image.rgba.empty()) return image;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (!fbo_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> upsideDown(image.rgba.size());
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    const std::size_t row = static_cast<std::size_t>(targetWidth_) * 4;
    for (int y = 0; y < targetHeight_; ++y)
        std::copy_n(upsideDown.data() + static_cast<std::size_t>(targetHeight_ - 1 - y) * row, row,
                    image.rgba.data() + static_cast<std::size_t>(y) * row);
    // The framebuffer's alpha is what blending left, not coverage: a screenshot is opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace ew
