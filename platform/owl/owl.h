// The application class library the editor is written against.
#pragma once

#include "platform/owl/application.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "platform/owl/file_dialog.h"
#include "platform/owl/mdi.h"
#include "platform/owl/message.h"
#include "platform/owl/module.h"
#include "platform/owl/point_array.h"
#include "platform/owl/response_table.h"
#include "platform/owl/scroller.h"
#include "platform/owl/window.h"
#include "platform/owl/windows_object.h"
