/*
 * Runs the cut methods in list order over one buffer, each working on the records the last one
 * left; the list holds bare pointers, so an added method must outlive the agent.
 */
#include "recog/TCutAgent.h"

#include "ink/TCharacterBuffer.h"

#include <initializer_list>

namespace scribo {

TCutAgent::TCutAgent() {
    basicCut_.GapDivisor = 9;
    const std::initializer_list<TCutMethod*> chain{&basicCut_,   &enlargeCut_, &basicCut_,        &squareCut_,
                                                   &enlargeCut_, &basicCut_,   &singleStrokeCut_, &guidedCut_};
    for (TCutMethod* method : chain) {
        AddMethod(*method);
    }
}

void TCutAgent::AddMethod(TCutMethod& Method) { methods_.push_back(&Method); }

void TCutAgent::Cut(TCharacterBuffer& Buffer) {
    if (SingleChar) {
        while (Buffer.Count() > 1) {
            // Folds the last record into the one before: four records merge at 2, 1, then 0.
            Buffer.MergeWithNext(Buffer.Count() - 2);
        }
        return;
    }
    for (TCutMethod* method : methods_) {
        method->Cut(Buffer);
    }
}

} // namespace scribo
