#include "recog/TCutAgent.h"

#include "ink/TCharacterBuffer.h"

namespace scribo {

TCutAgent::TCutAgent() {
    basicCut_.GapDivisor = 9;
    for (TCutMethod* method : {static_cast<TCutMethod*>(&basicCut_), static_cast<TCutMethod*>(&enlargeCut_),
                               static_cast<TCutMethod*>(&basicCut_), static_cast<TCutMethod*>(&squareCut_),
                               static_cast<TCutMethod*>(&enlargeCut_), static_cast<TCutMethod*>(&basicCut_),
                               static_cast<TCutMethod*>(&singleStrokeCut_)}) {
        AddMethod(*method);
    }
}

void TCutAgent::AddMethod(TCutMethod& Method) { methods_.push_back(&Method); }

void TCutAgent::Cut(TCharacterBuffer& Buffer) {
    if (SingleChar) {
        while (Buffer.Count() > 1) {
            Buffer.MergeWithNext(Buffer.Count() - 2);
        }
        return;
    }
    for (TCutMethod* method : methods_) {
        method->Cut(Buffer);
    }
}

} // namespace scribo
