#include "frames/VR7PacketSequence.h"

namespace {

// The numbers wrap after six hexadecimal digits.
const int SequenceRange = 1 << 24;

} // namespace

int VR7PacketSequence::follow(const QByteArray& sequence)
{
    bool isNumber = false;
    const int number = sequence.toInt(&isNumber, 16);
    if (!isNumber || sequence.size() != SequenceSize)
        return 0;
    const int previous = m_last;
    m_last = number;
    if (previous < 0)
        return 0;
    const int missing = (number - previous - 1 + SequenceRange) % SequenceRange;
    // A jump of half the range or more is a step back (a repeated or renumbered packet),
    // not a loss.
    return missing < SequenceRange / 2 ? missing : 0;
}

void VR7PacketSequence::restart()
{
    m_last = -1;
}
