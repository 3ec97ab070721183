#pragma once

// Every window's global reference, for code that reaches the whole set.
#include "apps/date_window.h"
#include "apps/image_viewer.h"
#include "apps/media_player.h"
#include "apps/text_editor.h"
#include "apps/text_viewer.h"
#include "control/graphic_console.h"
#include "control/home_note.h"
#include "control/interface_loader.h"
#include "control/quick_bar.h"
#include "control/shutdown_dialog.h"
#include "desktop/desktop_window.h"
#include "files/cdrom_browser.h"
#include "files/disk_explorer.h"
#include "files/floppy_browser.h"
#include "files/open_with_chooser.h"
#include "files/program_center.h"
