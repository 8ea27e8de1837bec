/*
 * Passes each behaviour's sequence and delayed-call requests on to its world's internals, keeping
 * no state here.
 */
#include "engine/core/behaviour.h"

#include "engine/core/class_builder.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace eng {

void Behaviour::startSequence(Sequence sequence) {
    internals(world()).startSequence(*this, std::move(sequence));
}
void Behaviour::stopAllSequences() { internals(world()).stopSequences(*this); }
void Behaviour::invoke(const std::string& operation, float delaySeconds) {
    internals(world()).invoke(*this, operation, delaySeconds);
}

void startSequenceOn(Component& component, Sequence sequence) {
    // Must come before the cast: static_cast checks nothing at run time, so any other component
    // would be used as a Behaviour it is not.
    if (!component.isBehaviour()) throw FieldError("only behaviours run sequences");
    static_cast<Behaviour&>(component).startSequence(std::move(sequence));
}

}  // namespace eng
