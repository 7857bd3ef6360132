#pragma once
// The timings, angles and reaches of the lasers, statues, magnets and the goal door.
namespace ew::SwitchConst {

// A beam that meets nothing is drawn this far along its direction.
inline constexpr float BEAM_MISS_LENGTH = 100.0f;

// The statue and its lever turn this long after a beam enters the eye, for this long.
inline constexpr float STATUE_DELAY = 1.0f;
inline constexpr float STATUE_TURN_SECONDS = 3.0f;
inline constexpr float STATUE_TURNED_Y = 90.0f;
inline constexpr float LEVER_TURNED_Y = -70.0f;

// The magnet's search box: half extents as factors of its world scale, cast this far down.
inline constexpr float MAGNET_BOX_X = 2.5f;
inline constexpr float MAGNET_BOX_Y = 0.5f;
inline constexpr float MAGNET_BOX_Z = 1.0f;
inline constexpr float MAGNET_REACH = 30.0f;
// Upward acceleration of a metal body the magnet sees, each frame.
inline constexpr float MAGNET_LIFT = 30.0f;
// Seconds from a metal object's first contact to its grab.
inline constexpr float GRAB_DELAY = 0.1f;

// The goal door swings to this world yaw in this time; closed it stands at yaw 0.
inline constexpr float DOOR_OPEN_Y = 90.0f;
inline constexpr float DOOR_OPEN_SECONDS = 0.3f;

// Sounds, by clip name with their volume factor.
inline constexpr const char* LASER_ON_SE = "SE_LaserOn";  // a mirror starts to shoot
inline constexpr float LASER_ON_SE_VOLUME = 0.5f;
inline constexpr const char* STATUE_TURN_SE = "SE_StatueTurn";
inline constexpr float STATUE_TURN_SE_VOLUME = 0.7f;
inline constexpr const char* MAGNET_GRAB_SE = "SE_MagnetGrab";
inline constexpr float MAGNET_GRAB_SE_VOLUME = 0.6f;
inline constexpr const char* DOOR_OPEN_SE = "SE_DoorOpen";
inline constexpr float DOOR_OPEN_SE_VOLUME = 0.7f;

}  // namespace ew::SwitchConst
