// zorix-render --serve: the renderer of a printer port, speaking the render protocol on its
// standard input and output.
#pragma once

#include <string>

#include "paper/stock.h"
#include "render/renderer.h"

namespace zorix::render {

enum class Target { Pdf, Png, Jobs };

// Serves until the port closes its end, then writes what is left; the exit status.
int serve(Target target, const std::string& path, const paper::Stock& stock,
          const RenderSettings& settings);

} // namespace zorix::render
