// A camera rig: keeps its object (the one with the Camera) behind and above a target
// and looking at it, following the target's heading (its turn about Y, not its
// pitch or roll, so a diving shark does not tip the picture). The level scenes' three
// camera rigs are this component with different offsets.
//
// It moves in the engine-component phase of every frame (engine/core/frame.h), in
// game time, so a paused game holds the camera still; headless and windowed runs move
// it alike.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace eng {

class CameraRig : public Component {
public:
    ObjectRef target;                        // followed object; empty: the rig stays where it is
    glm::vec3 offset{0.0f, 5.0f, -14.0f};    // camera from the target: x right, y up, z ahead, world units
    glm::vec3 lookOffset{0.0f, 0.5f, 1.0f};  // the point looked at, the same way
    float followRate = 6.0f;                 // per second of game time; 0 snaps every frame

    // Where the rig puts the camera for the target's current pose.
    glm::vec3 wantedPosition() const;

protected:
    void onLiveChanged(bool live) override;
    bool wantsEngineTick() const override { return true; }
    void engineTick(float gameDt, float realDt) override;

private:
    glm::vec3 place(glm::vec3 local) const;
    bool snap_ = true;  // the first frame after going live jumps straight to the target
};

}  // namespace eng
