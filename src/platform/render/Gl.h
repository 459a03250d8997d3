#pragma once
// The one include for OpenGL in the engine: function loading goes through libepoxy, so every GL
// call resolves against whatever context the window host made current.
#include <epoxy/gl.h>
