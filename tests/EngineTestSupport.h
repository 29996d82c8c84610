#pragma once

#include "KuTRESK_EngineMain.h"
#include "ParameterTable.h"

#include <memory>

// The parameter table as the processor builds it.
inline const ParameterTable& engineTestTable()
{
    static const ParameterTable table = [] {
        ParameterTable t;
        t.initialise();
        return t;
    }();
    return table;
}

// Pushes every parameter default, in index order, as the processor's constructor does.
inline void pushDefaults (KuTRESK_EngineMain& engine)
{
    const auto& table = engineTestTable();
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        engine.parameterChanged (table.ids[i], table.defaults[i]);
}

// An engine built, fed its defaults and prepared, as the processor leaves it for the host.
inline std::unique_ptr<KuTRESK_EngineMain> makeEngine (double rate = 44100.0, int blockSize = 512)
{
    auto engine = std::make_unique<KuTRESK_EngineMain>();
    pushDefaults (*engine);
    engine->prepareToPlay (rate, blockSize);
    return engine;
}
