#pragma once
// The dialog framework in one include: application, dialogs, controls, message maps,
// data exchange, message boxes, icons, brushes and device contexts.
#include "platform/ui/brush.h"
#include "platform/ui/button.h"
#include "platform/ui/cmd_target.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/icon.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/resources.h"
#include "platform/ui/static_text.h"
#include "platform/ui/win_app.h"
#include "platform/ui/wnd.h"
