#pragma once
// The shadow map's depth texture and framebuffer as the bare-GL floors make them: the same size,
// format and sampling as the engine's, set up by GL calls alone.
#include <epoxy/gl.h>

#include "platform/render/ShadowMap.h"

namespace BenchSupport {

struct BareShadowTarget {
    GLuint depth = 0, fbo = 0;

    BareShadowTarget() {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, Engine::ShadowMap::kSize, Engine::ShadowMap::kSize, 0,
                     GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~BareShadowTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &depth);
    }
    BareShadowTarget(const BareShadowTarget&) = delete;
    BareShadowTarget& operator=(const BareShadowTarget&) = delete;
};

}  // namespace BenchSupport
