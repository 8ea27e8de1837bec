// Runs scenario files against a world: input, controls, operations, field edits
// and expectations, one command per line. The command table is in --help of the
// binary and in the README.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace app {

enum ExitCode { kOk = 0, kExpectationFailed = 1, kBadInput = 2 };

class ScenarioRunner {
public:
    ScenarioRunner(eng::World& world, std::ostream& out, std::ostream& err);

    // Runs every line; stops at the first failed expectation or bad line.
    int run(std::istream& script, const std::string& scriptName);
    // Runs `frames` frame ticks; 2 when a scene switch failed.
    int runFrames(int frames);

private:
    struct Failure {
        int code;
        std::string message;
    };
    void execute(const std::vector<std::string>& w);
    void tick(int frames);
    [[noreturn]] void bad(const std::string& message) const;
    [[noreturn]] void fail(const std::string& expected, const std::string& got) const;
    void need(const std::vector<std::string>& w, size_t min, size_t max, const char* usage) const;

    eng::GameObject& object(const std::string& ref) const;
    eng::Component& component(eng::GameObject& obj, const std::string& className) const;
    struct FieldAt {
        eng::Component* component;
        const eng::FieldInfo* field;
        int index;  // -1: the whole field
    };
    FieldAt fieldOf(eng::GameObject& obj, const std::string& spec) const;
    eng::Json readField(const FieldAt& f) const;
    void writeField(const FieldAt& f, const std::string& text);
    eng::Component* referencedComponent(eng::GameObject& obj, const std::string& fieldSpec,
                                        const std::string& className) const;
    float number(const std::string& text, const char* what) const;
    int integer(const std::string& text, const char* what) const;
    bool yesNo(const std::string& text) const;

    eng::World& world_;
    std::ostream& out_;
    std::ostream& err_;
    std::string script_;
    int line_ = 0;
    size_t logCursor_ = 0;

    friend struct ScenarioAbort;
};

// Numbers equal to a relative 1e-5 (both zero is equal; 1e-7 is not 0).
bool nearlyEqual(double a, double b);

}  // namespace app
