// The order of one frame, World::runFrame(), and why. The world itself runs the
// phases of objects and time (1, 2, 4, 5, 6, 7, 8); the engine's services join at the
// phases marked [service], through the hooks of engine/core/service.h, in the order
// they joined the world.
//
//  1. Time. The frame's game time is 1/60 s x the global time scale; game time and
//     real time advance. Input for the frame was written before the call.
//  2. Start. Behaviours that are enabled on active objects and have not started get
//     start(), in creation order. Objects created or activated during the previous
//     frame therefore start here, before their first tick.
//  2b. On-screen controls [service: FramePhase::Controls]. Touches and mouse clicks
//     that began or ended this frame press and release the controls under them
//     (engine/widgets/screen_pointer.h), so a control's handler runs before the frame
//     ticks that read its effect.
//  3. Physics [service: FramePhase::PhysicsStep, engine/physics/physics_world.h]. The
//     game time of this frame is added to an accumulator (the world's, so a physics
//     world made late steps in time with it); for every whole 0.02 s in it, one
//     physics step: collider poses are pushed, overlaps are found, and trigger enter /
//     stay / exit reports go to the behaviours. A paused game (time scale ~0) makes no
//     steps and so no contacts. Reports are delivered here, never from inside the
//     backend's callbacks.
//  4. Frame ticks. update() on every started, enabled behaviour of an active object,
//     in creation order (scene file order), over the list as it stood when the phase
//     began: behaviours created during the phase wait for the next frame. An object
//     destroyed during the phase still ticks in it (a behaviour destroyed by one
//     that ticks earlier gets its update); it is freed in phase 7.
//  5. Timed sequences, then delayed calls, that are due by this frame's game time.
//     They come after the ticks so that a wait begun in a tick counts from the frame
//     that began it, and a sequence step sees the state its frame's ticks left.
//  6. Engine components (animation clips, audio playback, path followers) advance.
//  7. Deferred destroys: objects destroyed during the frame are freed now (onDisable,
//     onDestroy, sequences and delayed calls cancelled), so nothing is freed under
//     an iteration.
//  8. Scene switch: a scene asked for during the frame replaces every object not
//     marked to survive (services that hear of scenes are told once the old objects
//     are freed); the new scene's objects wake (awake, onEnable) now and start in
//     phase 2 of the next frame.
//  9. Input ends its frame [service: FramePhase::EndFrame]: ended touches are
//     dropped, "went down this frame" clears.
#pragma once
