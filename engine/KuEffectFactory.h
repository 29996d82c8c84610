#pragma once

#include "KuFxProcessorBase.h"

#include <memory>

// The effect types every slot holds, in the order of the type parameter and the effect menu.
namespace KuEffectFactory
{
constexpr int numEffectTypes = 24;

// A new, uninitialised effect of the given type (0..23), or nullptr for any other value.
std::unique_ptr<KuFxProcessorBase> create (int type);
} // namespace KuEffectFactory
