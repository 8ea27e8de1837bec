/*
 * Counts the kills of one story level and asks for its completion when the target is met. Wake-up
 * stores the level number and finds the controller, start writes the targets, and the frame tick
 * compares the two. The number stored under kObjectNo ties these steps together, as it is read
 * afresh to index both lists.
 */
#include "game/play/no_of_killed.h"

#include "engine/core/class_builder.h"

#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/store/store_service.h"
#include "game/core/levels.h"
#include "game/core/stored_keys.h"
#include "game/play/gameplay_script.h"

namespace game {

namespace {

bool hasEntry(const std::vector<float>& v, int index) {
    return index >= 0 && static_cast<size_t>(index) < v.size();
}

}  // namespace

void NoOfKilled::awake() {
    eng::World& w = world();
    // A scene whose name gives no positive level number leaves the stored entry alone, so the
    // tracker goes on with the number stored before.
    if (const int level = levels::storyLevelNumber(w.loadedSceneName()); level > 0)
        eng::store(w).setInt(keys::kObjectNo, level);
    if (eng::GameObject* controller = w.find("Gameplay Script"))
        gobj = controller->getComponent<GamePlay_Script>();
    if (!gobj)
        w.log().warnOnce(
            "NoOfKilled|gobj",
            "no active \"Gameplay Script\" with a GamePlay_Script; the level cannot be completed");
}

void NoOfKilled::start() {
    for (const levels::Level& level : levels::kLevels)
        if (level.number > 0 && hasEntry(MaxNo_Killed, level.number))
            MaxNo_Killed[static_cast<size_t>(level.number)] = level.killTarget;
    setCounterText(eng::store(world()).getInt(keys::kObjectNo, 0));
}

void NoOfKilled::update() {
    const int n = eng::store(world()).getInt(keys::kObjectNo, 0);
    const levels::Level* level = levels::story(n);
    if (!level || !hasEntry(NoOf_Killed, n) || !hasEntry(MaxNo_Killed, n)) return;
    const float c = NoOf_Killed[static_cast<size_t>(n)];
    const float t = MaxNo_Killed[static_cast<size_t>(n)];
    // Completion needs equality, not merely a count past the target. With a target of 5, a count
    // of 4 just refreshes the label, 5 also asks for completion, and 6 asks for nothing:
    // HoldsAboveTarget levels then keep the old label, others show the 6.
    if (c == t) {
        setCounterText(n);
        if (level->tally == levels::Tally::CompletesAtOnce && gobj) gobj->level_complete_dailoug();
        requestCompletionAfterWait();
        return;
    }
    if (level->tally == levels::Tally::HoldsAboveTarget && c > t) return;
    setCounterText(n);
}

void NoOfKilled::onDisable() {
    // Deactivation cancels the pending wait; a new one may start when live again.
    waitStarted_ = false;
}

eng::Sequence NoOfKilled::waitforlvlcomplete() {
    co_await eng::Wait{kCompleteDelaySeconds};
    if (GamePlay_Script* controller = gobj.get()) controller->level_complete_dailoug();
}

void NoOfKilled::setCounterText(int level) {
    if (!hasEntry(NoOf_Killed, level) || !hasEntry(MaxNo_Killed, level)) return;
    eng::Text* label = attackcounter.get();
    if (!label) {
        world().log().warnOnce("NoOfKilled|attackcounter",
                               "NoOfKilled: attackcounter refers to no Text; no counter shown");
        return;
    }
    const size_t i = static_cast<size_t>(level);
    const float count = NoOf_Killed[i];
    const float target = MaxNo_Killed[i];
    // An empty label has returned above, so the null shownLabel_ of a new tracker cannot match and
    // the first call writes the text even for a tally of 0 and 0.
    if (label == shownLabel_ && count == shownCount_ && target == shownTarget_ && label->text == shownText_)
        return;  // already shows this tally
    label->text = eng::floatText(count) + "/" + eng::floatText(target);
    shownLabel_ = label;
    shownCount_ = count;
    shownTarget_ = target;
    shownText_ = label->text;
}

void NoOfKilled::requestCompletionAfterWait() {
    if (waitStarted_) return;
    // Stays set after the wait ends, because the tick comes here again as long as the count equals
    // the target.
    waitStarted_ = true;
    startSequence(waitforlvlcomplete());
}

void describeClass(eng::ClassBuilder<NoOfKilled>& b) {
    TB_FIELDS(b, attackcounter, MaxNo_Killed, NoOf_Killed, gobj);
    TB_OPS(b, waitforlvlcomplete);
}

}  // namespace game
