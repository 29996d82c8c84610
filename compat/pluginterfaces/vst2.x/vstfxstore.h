// Bank and program chunk layout of the VST 2 preset format, as publicly documented: JUCE's VST3
// wrapper writes this header in front of the host chunk so that the plug-in can replace a VST 2
// version of itself. Included inside a namespace by the wrapper, so it includes nothing itself.
// All fields are big-endian 32-bit values on disk.

#ifndef KUTRESK_VSTFXSTORE_H
#define KUTRESK_VSTFXSTORE_H

struct fxProgram
{
    int chunkMagic;   // 'CcnK'
    int byteSize;     // size of this chunk, without the magic and this field
    int fxMagic;      // 'FxCk' (values) or 'FPCh' (opaque chunk)
    int version;
    int fxID;
    int fxVersion;
    int numParams;
    char prgName[28];

    union
    {
        float params[1];
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    int chunkMagic;   // 'CcnK'
    int byteSize;     // size of this chunk, without the magic and this field
    int fxMagic;      // 'FxBk' (programs) or 'FBCh' (opaque chunk)
    int version;
    int fxID;
    int fxVersion;
    int numPrograms;
    char future[128];

    union
    {
        fxProgram programs[1];
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

#endif
