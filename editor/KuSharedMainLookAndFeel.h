#pragma once

#include "KuTRESK_CLAF_Main.h"

// The editor-wide look-and-feel, one for all editors of the process. It is JUCE's default while
// any editor holds it (through a juce::SharedResourcePointer) and stops being the default when
// the last editor lets go, before it is destroyed: JUCE keeps the default only by weak reference
// and resolves every typeface through it, so a default that died with one editor would leave
// the others with system fonts.
class KuSharedMainLookAndFeel
{
public:
    KuSharedMainLookAndFeel();
    ~KuSharedMainLookAndFeel();

    KuTRESK_CLAF_Main lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE (KuSharedMainLookAndFeel)
};
