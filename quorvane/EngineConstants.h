#ifndef QV_ENGINE_CONSTANTS_H
#define QV_ENGINE_CONSTANTS_H

// Names shared by several units of the engine: defined here once.
namespace qv {

/// Event type strings: handlers compare against these exactly.
///@{
inline constexpr const char* UNDEFINED_EVENT = "qv::undefined";
inline constexpr const char* STEP_EVENT = "qv::step";
inline constexpr const char* COLLISION_EVENT = "qv::collision";
inline constexpr const char* KEYBOARD_EVENT = "qv::keyboard";
inline constexpr const char* MOUSE_EVENT = "qv::mouse";
inline constexpr const char* OUT_EVENT = "qv::out";
inline constexpr const char* VIEW_EVENT = "qv::view";
inline constexpr const char* FOCUS_EVENT = "qv::focus";
///@}

/// Files, relative to the working directory.
///@{
inline constexpr const char* LOG_FILE_NAME = "quorvane.log";
inline constexpr const char* FONT_FILE_NAME = "qv-font.ttf";
///@}

/// The title of a window whose game sets none.
inline constexpr const char* DEFAULT_WINDOW_TITLE = "Quorvane";

/// Sprite file tags, compared byte for byte.
///@{
inline constexpr const char* FRAMES_TAG = "frames";
inline constexpr const char* WIDTH_TAG = "width";
inline constexpr const char* HEIGHT_TAG = "height";
inline constexpr const char* COLOR_TAG = "color";
inline constexpr const char* END_FRAME_TAG = "end";
inline constexpr const char* END_SPRITE_TAG = "eof";
///@}

/// How many objects, sprites, sounds and pieces of music the engine holds
/// at once.
///@{
inline constexpr int OBJECT_CAPACITY = 5000;
inline constexpr int SPRITE_CAPACITY = 1000;
inline constexpr int SOUND_CAPACITY = 128;
inline constexpr int MUSIC_CAPACITY = 128;
///@}

}  // namespace qv

#endif
