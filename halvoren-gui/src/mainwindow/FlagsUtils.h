#ifndef FLAGSUTILS_H
#define FLAGSUTILS_H

// Sets or clears one flag of a flags value in place.
namespace FlagsUtils
{
template<typename Flags, typename Flag>
void setFlag(Flags& flags, Flag flag)
{
    flags |= flag;
}

template<typename Flags, typename Flag>
void clearFlag(Flags& flags, Flag flag)
{
    flags &= ~Flags(flag);
}
}

#endif // FLAGSUTILS_H
