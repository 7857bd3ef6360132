/*
 * Draws frames with OpenGL: the constructor compiles the shader variants and sets up shared
 * buffers, then a frame runs from BeginFrame through the camera, vignette and UI draws to
 * EndFrame. Meshes and textures are uploaded when first drawn and cached under their source's
 * address; a revision and an owner reference tell when a copy is out of date, and EndFrame frees
 * those whose source is gone. The GL context must be current for the whole life of the device, its
 * destructor included. Draws set the blend, depth and cull state they depend on, as GL keeps it
 * from one call to the next.
 */
#include "platform/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/ImageAsset.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkyGeometry.h"
#include "platform/render/VignetteMesh.h"
#include "platform/ui/UiDrawList.h"

namespace ew {

namespace {

// One interleaved vertex as MeshFor uploads it. The offsets come from offsetof, but the float
// counts (3, 3, 2) are written out there and must follow any change of type.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// The caller owns the returned shader. On failure the shader is deleted before the throw, since
// nobody would hold its id afterwards; the log is cut off at the buffer's size.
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

// Acts on the vertex array and array buffer bound at the time of the call: GL records that buffer
// with the attribute, so both must be bound first.
void Attribute(unsigned index, int size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // GL takes the offset into the bound buffer in a pointer.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
}

// Draws (and clears) make the driver compile code for the GL state, which it keeps to the end of
// the process.
void DrawIndexed(std::uint32_t count, std::uint32_t firstIndex) {
    const IgnoreDriverAllocations compiling;
    // In bytes, not indices: a first index of 6 starts at byte 24.
    const std::size_t offset = static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t);
    // GL takes the offset into the bound index buffer in a pointer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
}

// The sky's grid over clip space: fine enough for its gradient and bands (the sun's disc is per pixel).
constexpr int kSkyColumns = 12;
constexpr int kSkyRows = 24;
// The sun in the sky's frame, and its disc: peak x cos(angle)^exponent (the numbers of the sky shader).
const Vec3 kSunDirection = glm::normalize(Vec3(0.35f, 0.3f, 1.0f));
// DrawSky sizes the sun's quad from these two; out of step with the shader, the quad could cut off
// the rim of the disc.
constexpr float kSunDiscPeak = 4.0f;
constexpr float kSunDiscExponent = 900.0f;

}  // namespace

int GlDevice::Program::Uniform(const char* name) {
    // Looks a location up once per program and name. A name the program lacks gives -1, which is
    // cached too; GL ignores values set at -1, so variants can share the same setting code even if
    // some drop a uniform.
    auto it = uniforms.find(name);
    if (it == uniforms.end()) it = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
    return it->second;
}

GlDevice::Program GlDevice::Build(const ShaderSource& source, const char* what, const char* defines) {
    // Both stages get the same defines, so that they agree on what passes between them.
    const unsigned vs = Compile(GL_VERTEX_SHADER, WithVersion(api_, source.vertex, defines), what);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, WithVersion(api_, source.fragment, defines), what);
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion here and goes when the program does, so the
    // program is the one object left to free.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        // The half-made program is freed before the throw; the log was read first because it goes
        // with it.
        glDeleteProgram(p.id);
        throw std::runtime_error(std::string("the ") + what + " shader does not link: " + log);
    }
    return p;
}

GlDevice::GlDevice(GlApi api) : api_(api) {
    const IgnoreDriverAllocations compiling;  // the driver's shader compiler keeps caches
    // The order is fixed by MeshProgram, which picks kind * 2 + textured with lit 0, unlit 1 and
    // ghost 2: the textured ghost is 2 * 2 + 1 = 5.
    mesh_[0] = Build(shaders::kMesh, "lit mesh", "#define LIT\n");
    mesh_[1] = Build(shaders::kMesh, "textured lit mesh", "#define LIT\n#define TEXTURED\n");
    mesh_[2] = Build(shaders::kMesh, "unlit mesh", "#define UNLIT\n");
    mesh_[3] = Build(shaders::kMesh, "textured unlit mesh", "#define UNLIT\n#define TEXTURED\n");
    mesh_[4] = Build(shaders::kMesh, "ghost mesh", "#define GHOST\n");
    mesh_[5] = Build(shaders::kMesh, "textured ghost mesh", "#define GHOST\n#define TEXTURED\n");
    sky_ = Build(shaders::kSky, "sky");
    sun_ = Build(shaders::kSky, "sun", "#define SUN\n");
    sprite_ = Build(shaders::kSprite, "sprite");
    ui_ = Build(shaders::kUi, "UI");
    uiPlain_ = Build(shaders::kUi, "plain UI", "#define PLAIN\n");

    const SkyGrid grid = BuildSkyGrid(kSkyColumns, kSkyRows);
    skyIndexCount_ = static_cast<int>(grid.indices.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.vertices.size() * sizeof(Vec2)),
                 grid.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the bound vertex array, so a later draw only has to bind
    // the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(grid.indices.size() * sizeof(std::uint32_t)), grid.indices.data(),
                 GL_STATIC_DRAW);
    Attribute(0, 2, sizeof(Vec2), 0);
    glGenVertexArrays(1, &sunVao_);
    glGenBuffers(1, &sunVbo_);
    glBindVertexArray(sunVao_);
    glBindBuffer(GL_ARRAY_BUFFER, sunVbo_);
    // Room for four corners without contents yet: DrawSky writes them before each draw of the sun.
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(Vec2), nullptr, GL_STREAM_DRAW);
    Attribute(0, 2, sizeof(Vec2), 0);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glGenBuffers(1, &spriteIbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo_);
    // The buffers are still empty, which is fine: the attributes refer to the buffer object, and
    // Upload later gives the same object new contents.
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
    // Unbound so that a later index buffer binding cannot change the UI's vertex array by
    // accident.
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // One white pixel stands in for every picture that is missing or cannot be used. Its id
    // doubles as a mark: DrawMesh and DrawUi compare with it to choose the programs without a
    // texture.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlDevice::~GlDevice() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // Pictures that failed to decode have id 0 here, which GL's delete calls ignore.
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    // A size of zero frees the offscreen buffers and makes no new ones.
    UseOffscreenTarget(0, 0);
    glDeleteTextures(1, &white_);
    const unsigned vaos[] = {skyVao_, sunVao_, spriteVao_, uiVao_};
    glDeleteVertexArrays(4, vaos);
    const unsigned buffers[] = {skyVbo_, skyIbo_, sunVbo_, spriteVbo_, spriteIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(7, buffers);
    for (Program& p : mesh_) glDeleteProgram(p.id);
    for (Program* p : {&sky_, &sun_, &sprite_, &ui_, &uiPlain_}) glDeleteProgram(p->id);
}

// Replaces the offscreen target, so it can be called again for each new size. A width or height of
// zero or less leaves none, and fbo_ = 0 then makes frames go to the default framebuffer.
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
    // Depth and stencil share one buffer, hence the combined attachment point below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound whatever the outcome; BeginFrame binds the target again when a frame starts.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Frees what was just made, so that after the throw fbo_ is 0 and frames go to the default
        // framebuffer.
        UseOffscreenTarget(0, 0);
        throw std::runtime_error("the offscreen framebuffer is not complete");
    }
}

// Starts the counts afresh and fixes the target and its size for the frame; DrawVignette and
// ReadPixels use the size kept here.
void GlDevice::BeginFrame(int width, int height) {
    stats_ = {};
    targetWidth_ = width;
    targetHeight_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
    // Clears obey the write masks, so a mask left off by an earlier draw would keep old depth or
    // colours.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

const GlDevice::GpuMesh& GlDevice::MeshFor(const MeshPtr& mesh) {
    // A mesh seen for the first time gets an empty entry here: no vertex array and no owner, so it
    // goes on to the upload.
    GpuMesh& g = meshes_[mesh.get()];
    // The key is only an address, which a new mesh may take over once the old one is freed.
    // Comparing owners catches that even when both have the same revision.
    const bool stale = g.owner.expired() || g.owner.lock() != std::static_pointer_cast<const void>(mesh);
    if (g.vao && !stale && g.revision == mesh->revision) return g;
    // A changed mesh keeps its GL objects and only has their contents replaced.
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
        // Normals and uvs may be shorter than the positions: the remaining vertices point up and
        // sit at uv (0, 0).
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        vertices[i].uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0);
    }
    // Bound before the index buffer, or that binding would land in whichever vertex array was
    // current.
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

// Gives the id to bind for a picture, uploading it if needed, and the white pixel for one that is
// absent, empty or undecodable. An upload changes the bound texture, so callers bind the result
// after this returns.
unsigned GlDevice::TextureFor(const ImagePtr& image) {
    if (!image || image->width <= 0 || image->height <= 0) return white_;
    // Four bytes a pixel: 2 x 2 needs 16. With fewer, the encoded form is used if there is one.
    // The cast comes first so that the product is computed in size_t rather than int.
    const bool inMemory = image->rgba.size() >= static_cast<std::size_t>(image->width) * image->height * 4;
    if (!inMemory && !image->encoded) return white_;
    GpuTexture& t = textures_[image.get()];
    const bool stale = t.owner.expired() || t.owner.lock() != std::static_pointer_cast<const void>(image);
    // For a known revision the answer is settled either way: uploaded, or found broken and not
    // decoded again.
    if (!stale && t.revision == image->revision) {
        if (t.id) return t.id;
        if (t.broken) return white_;
    }
    // Recorded before decoding, so that a failure too is remembered for this revision instead of
    // being repeated at each draw.
    t.owner = image;
    t.revision = image->revision;
    // Decoded only for the upload: the GPU's copy is the one kept.
    std::vector<std::uint8_t> decoded;
    if (!inMemory) {
        try {
            decoded = DecodeEncodedPixels(*image);
        } catch (const std::exception& e) {
            // Reported once; until its revision changes the picture draws as its plain colour.
            problems_.push_back(std::string(e.what()) + "; drawn as a plain colour");
            t.broken = true;
            // The copy of an earlier revision goes as well, so the old picture is not shown in
            // place of the broken one.
            glDeleteTextures(1, &t.id);
            t.id = 0;
            return white_;
        }
    }
    t.broken = false;
    if (!t.id) glGenTextures(1, &t.id);
    // Software GL keeps part of what an upload allocates beyond the texture's life: like shader
    // compiles, uploads are left out of the leak check.
    const IgnoreDriverAllocations uploading;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows follow one another without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 inMemory ? image->rgba.data() : decoded.data());
    if (image->mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Only level 0 exists here, so the filter must not ask for mipmaps as GL's default does.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates beyond 0 to 1 wrap round, which lets a material's texture scale tile the
    // picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

// Opaque materials write depth. Blended ones are tested against it but do not write it, or a
// transparent surface would hide another one drawn later behind it.
void GlDevice::SetBlend(const Material& m) {
    if (!m.IsBlended()) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (m.renderMode == RenderMode::Additive) {
        // Adds light and leaves the target's alpha alone: 0.8 at alpha 0.5 over 0.3 gives 0.4 +
        // 0.3 = 0.7.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5
        // + 1 * 0.5 = 1. With the colour factors it would drop to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Draws the gradient grid over the whole view, then adds the sun's disc as a small quad. Called
// between the opaque and the blended queue, and needs pass.skybox to be set.
void GlDevice::DrawSky(const CameraPass& pass) {
    const Material& sky = *pass.skybox;
    // The view matrix is cut to its 3 x 3 part, which drops the camera's position: the sky turns
    // with the camera but never comes nearer.
    const Mat4 rotationOnly =
        pass.projection.ProjectionMatrix() * Mat4(glm::mat3(pass.projection.ViewMatrix()));
    // View directions are turned back by the sky's rotation: the sky turns the other way round.
    const Mat4 skyFromClip = glm::rotate(Mat4(1.0f), glm::radians(sky.GetFloat("_Rotation")), Vec3(0, 1, 0)) *
                             glm::inverse(rotationOnly);
    // A material without the property gets 1, not a black sky.
    const float exposure = sky.HasFloat("_Exposure") ? sky.GetFloat("_Exposure") : 1.0f;
    const Color sunColor = sky.GetColor("_SunColor");
    // Shared by both programs; locations differ between them, so each looks up its own.
    const auto setUniforms = [&](Program& p) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.Uniform("u_skyFromClip"), 1, GL_FALSE, &skyFromClip[0][0]);
        glUniform1f(p.Uniform("u_exposure"), exposure);
        glUniform3f(p.Uniform("u_sunDir"), kSunDirection.x, kSunDirection.y, kSunDirection.z);
        const auto color = [&](const char* uniform, const char* property) {
            const Color c = sky.GetColor(property);
            glUniform3f(p.Uniform(uniform), c.r, c.g, c.b);
        };
        color("u_skyColor", "_SkyColor");
        color("u_horizonColor", "_HorizonColor");
        color("u_groundColor", "_GroundColor");
        color("u_sunColor", "_SunColor");
    };
    setUniforms(sky_);
    // Depth test on, writes off: at the far plane the grid fills only what the opaque queue left.
    glEnable(GL_DEPTH_TEST);
    // A plain less-than would reject the grid where the depth is still at its cleared far value,
    // which is just where the sky belongs.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    DrawIndexed(static_cast<std::uint32_t>(skyIndexCount_), 0);
    ++stats_.drawCalls;
    stats_.triangles += skyIndexCount_ / 3;

    // The disc's brightest channel at its centre: a brighter sun stays visible further from the
    // centre, so the quad's radius is derived from this.
    const float peak = kSunDiscPeak * exposure * std::max({sunColor.r, sunColor.g, sunColor.b});
    const auto quad =
        SunQuad(glm::inverse(skyFromClip), kSunDirection, SunDiscRadius(kSunDiscExponent, peak));
    // Without a quad the sun costs nothing and the grid alone is drawn.
    if (quad) {
        setUniforms(sun_);
        glEnable(GL_BLEND);
        // The disc is added to the gradient already there, with alpha kept. The depth test is
        // still on, so opaque objects hide the sun.
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        glBindVertexArray(sunVao_);
        glBindBuffer(GL_ARRAY_BUFFER, sunVbo_);
        // Overwrites the storage made in the constructor, which holds exactly four corners; a
        // larger quad would not fit.
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(*quad), quad->data());
        const IgnoreDriverAllocations compiling;
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisable(GL_BLEND);
        ++stats_.drawCalls;
        stats_.triangles += 2;
    }
    glDepthMask(GL_TRUE);
}

GlDevice::Program& GlDevice::MeshProgram(const Material& m, bool textured) {
    // A shader kind other than Unlit and Ghost is drawn as lit.
    const std::size_t kind = m.shader == ShaderKind::Unlit ? 1 : m.shader == ShaderKind::Ghost ? 2 : 0;
    return mesh_[kind * 2 + (textured ? 1 : 0)];
}

void GlDevice::SetCameraUniforms(const CameraPass& pass) {
    const Mat4 viewProj = pass.projection.ViewProjection();
    // The direction must not be zero, as normalising it would give NaN.
    const Vec3 light = glm::normalize(pass.lightDirection);
    const Vec3 eye = pass.projection.position;
    // Uniforms stay with their program, so setting the camera's values once in all mesh programs
    // leaves DrawMesh only those of the item. It has to run again for each camera, before its
    // meshes.
    for (Program& p : mesh_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(p.Uniform("u_lightDir"), light.x, light.y, light.z);
        glUniform3f(p.Uniform("u_lightColor"), pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
        glUniform3f(p.Uniform("u_ambient"), pass.ambient.r, pass.ambient.g, pass.ambient.b);
        glUniform3f(p.Uniform("u_cameraPos"), eye.x, eye.y, eye.z);
        glUniform1i(p.Uniform("u_texture"), 0);
    }
}

void GlDevice::DrawMesh(const DrawItem& item) {
    const Material& m = *item.material;
    const GpuMesh& g = MeshFor(item.mesh);
    const SubMesh sub = item.mesh->GetSubMesh(item.subMesh);
    SetBlend(m);
    // Ghosts show both sides even if the material asks for culling.
    if (m.cullBackFaces && m.shader != ShaderKind::Ghost) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    const unsigned texture = TextureFor(m.mainTexture);
    // Goes by the texture actually obtained, so a material whose picture is broken also gets the
    // plain variant.
    Program& program = MeshProgram(m, texture != white_);
    glUseProgram(program.id);
    // The inverse transpose keeps normals perpendicular under uneven scale: at scale (2, 1, 1) the
    // normal (1, 1, 0) becomes (0.5, 1, 0), while the model matrix would give (2, 1, 0). A model
    // with a zero scale on an axis has no inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(program.Uniform("u_model"), 1, GL_FALSE, &item.model[0][0]);
    glUniformMatrix3fv(program.Uniform("u_normalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4f(program.Uniform("u_uvTransform"), m.mainTextureScale.x, m.mainTextureScale.y,
                m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform4f(program.Uniform("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(g.vao);
    DrawIndexed(sub.indexCount, sub.firstIndex);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(sub.indexCount / 3);
}

// Replaces the contents of the one sprite buffer pair and leaves its vertex array bound for the
// draw that follows. Giving the buffer whole new data lets the driver hand out fresh storage while
// an earlier draw still reads the old.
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
    // A line or particle system with nothing to show costs no draw call.
    if (geometry.indices.empty()) return;
    const Mat4 viewProj = pass.projection.ViewProjection();
    glUseProgram(sprite_.id);
    glUniformMatrix4fv(sprite_.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform4f(sprite_.Uniform("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
    SetBlend(m);
    // Lines and particles have no back to hide, so both windings are drawn.
    glDisable(GL_CULL_FACE);
    Upload(geometry.vertices, geometry.indices);
    DrawIndexed(static_cast<std::uint32_t>(geometry.indices.size()), 0);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(geometry.indices.size() / 3);
}

void GlDevice::DrawCamera(const CameraPass& pass, const RenderQueue& queue) {
    ++stats_.cameras;
    const auto flags = static_cast<CameraClearFlags>(pass.clearFlags);
    // An earlier blended draw may have switched depth writes off, and the clear would then leave
    // the depth as it was.
    glDepthMask(GL_TRUE);
    // Skybox clears the colour too: without a sky material the background has to show. Nothing
    // matches neither branch and keeps both buffers.
    if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        const IgnoreDriverAllocations compiling;  // clears are compiled too
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (flags == CameraClearFlags::DepthOnly) {
        const IgnoreDriverAllocations compiling;
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);

    SetCameraUniforms(pass);
    // Lines and particles may have an opaque material too: each kind is drawn its own way in
    // either queue.
    const auto draw = [&](const DrawItem& item) {
        if (item.kind == DrawItem::Kind::Mesh) {
            DrawMesh(item);
            return;
        }
        // One scratch geometry serves every line and particle item, so each is uploaded and drawn
        // before the next one fills it.
        scratch_.Clear();
        if (item.kind == DrawItem::Kind::Line) {
            AppendLine(static_cast<const LineRenderer&>(*item.component), *item.material, pass.projection,
                       scratch_);
        } else {
            AppendParticles(static_cast<const ParticleSystem&>(*item.component), pass.projection, scratch_);
        }
        DrawSprites(scratch_, *item.material, pass);
    };
    // The order matters: the sky fills the pixels the opaque items left at the far depth, and
    // blended items come last because they write no depth and the sky would paint over them.
    for (const DrawItem& item : queue.opaque) draw(item);
    if (flags == CameraClearFlags::Skybox && pass.skybox) DrawSky(pass);
    for (const DrawItem& item : queue.blended) draw(item);
    // Hands on depth writes and no blending, whatever the last item used.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlDevice::DrawVignette(Color color, float intensity, float smoothness) {
    const Vec2 size{static_cast<float>(targetWidth_), static_cast<float>(targetHeight_)};
    // The mesh depends on these four values alone and is rebuilt only when one differs, so a
    // steady vignette is built once.
    if (!vignette_ || vignette_->size != size || vignette_->color != color ||
        vignette_->intensity != intensity || vignette_->smoothness != smoothness)
        vignette_ = VignetteCache{size, color, intensity, smoothness,
                                  BuildVignetteMesh(size, color, intensity, smoothness)};
    DrawUi(vignette_->mesh, size);
}

// Uploads the whole list once, then draws its commands in order, each with its own texture.
// Drawing needs a positive screen size, which the shaders receive to place the vertices.
void GlDevice::DrawUi(const UiDrawList& list, Vec2 screenSize) {
    if (list.commands.empty() || list.vertices.empty() || screenSize.x <= 0 || screenSize.y <= 0) return;
    // With the test off GL writes no depth either, so later commands simply cover earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Both programs are prepared up front, since the commands may switch between them at any
    // point.
    for (Program* p : {&uiPlain_, &ui_}) {
        glUseProgram(p->id);
        glUniform2f(p->Uniform("u_screen"), screenSize.x, screenSize.y);
        glUniform1i(p->Uniform("u_texture"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    // The range test subtracts instead of adding, so large values cannot wrap round: of 30
    // indices, a command for 9 from 24 is skipped because 9 is more than the 6 left.
    for (const UiDrawCommand& c : list.commands) {
        // Commands that reach past the index list are skipped rather than read out of bounds.
        if (c.indexCount == 0 || c.firstIndex > list.indices.size() ||
            c.indexCount > list.indices.size() - c.firstIndex)
            continue;
        // Plain colour needs no texture fetch: most of the UI's pixels on software GL.
        const unsigned texture = TextureFor(c.image);
        // A command whose picture is missing or broken also takes the plain program.
        glUseProgram(texture == white_ ? uiPlain_.id : ui_.id);
        glBindTexture(GL_TEXTURE_2D, texture);
        DrawIndexed(c.indexCount, c.firstIndex);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(c.indexCount / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Frees the GL copies of meshes and pictures that no longer exist. The caches hold no ownership,
// so dropping the last reference elsewhere is enough; the GL objects then live on until the next
// call of this.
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

std::vector<std::string> GlDevice::TakeProblems() {
    // The list is left empty, so each problem is handed out once.
    return std::exchange(problems_, {});
}

// Reads back the target at the size given to the last BeginFrame, top row first. A size of zero
// gives an image without pixels.
Image GlDevice::ReadPixels() const {
    Image image;
    image.width = targetWidth_;
    image.height = targetHeight_;
    image.rgba.resize(static_cast<std::size_t>(targetWidth_) * targetHeight_ * 4);
    if (image.rgba.empty()) return image;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Without an offscreen target the frame is read from the back buffer, so this must run before
    // the buffers are swapped.
    if (!fbo_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> upsideDown(image.rgba.size());
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    const std::size_t row = static_cast<std::size_t>(targetWidth_) * 4;
    // GL delivers the bottom row first: at a height of 3, row 0 of the image is copied from row 2.
    for (int y = 0; y < targetHeight_; ++y)
        std::copy_n(upsideDown.data() + static_cast<std::size_t>(targetHeight_ - 1 - y) * row, row,
                    image.rgba.data() + static_cast<std::size_t>(y) * row);
    // The framebuffer's alpha is what blending left, not coverage: a screenshot is opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace ew
