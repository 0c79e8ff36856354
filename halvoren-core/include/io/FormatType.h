#ifndef HALVOREN_FORMATTYPE_H
#define HALVOREN_FORMATTYPE_H

// The recording formats the operator chooses from; the values are stored in the settings
// through their names. The fixed underlying type keeps a stray stored value well defined.
enum FormatType : int
{
    ZELVO_SINGLE_FILE = 0,
    MSEED_SINGLE_FILE = 1,
    ZELVO_TREE = 2,
    MSEED_SDS = 3
};

#endif // HALVOREN_FORMATTYPE_H
