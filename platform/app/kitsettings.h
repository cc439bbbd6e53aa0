#pragma once
// The program started from a disc kit (autorun-pack): the kit's root program hands over its
// own path in AUTORUN_KIT and starts this program through the kit's dynamic loader, so the
// running executable is the loader, not the disc's autorun. Called first thing in main, before
// the application object: the environment the launcher was started with is kept for the
// programs it starts (without the hand-over), then, in a kit, the kit's settings apply to this
// process only: the disc's program path (basepath, title), Qt's plugins, the fonts'
// configuration and the X11 platform.

/// The variable the kit's root program sets to its own full path.
inline constexpr const char *KitVariable = "AUTORUN_KIT";
/// The variables the kit's root program moves the dynamic loader's LD_PRELOAD and LD_AUDIT
/// into: the host libraries they name are built for the host's C library, not the kit's.
/// Restored for started programs.
inline constexpr const char *KitPreloadVariable = "AUTORUN_KIT_LD_PRELOAD";
inline constexpr const char *KitAuditVariable = "AUTORUN_KIT_LD_AUDIT";
/// The kit's folder beside the root program.
inline constexpr const char *KitFolder = ".autorun-kit";

/// Applies the above; true when the program runs from a kit.
bool applyKitSettings();
