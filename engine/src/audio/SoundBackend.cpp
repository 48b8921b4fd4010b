/*
 * Defines the destructor of the base class shared by sound backends.
 */
#include "engine/audio/SoundBackend.h"

namespace engine {

SoundBackend::~SoundBackend() = default;

}  // namespace engine
