#pragma once
// How the design screen is fitted into the frame.

namespace engine {

// ExactFit stretches each axis on its own; NoBorder uses one scale, the larger of the two
// ratios, centred, and crops what overflows.
enum class ResolutionPolicy { ExactFit, NoBorder };

}  // namespace engine
