#include "manager/command.h"

#include "host/bitmap.h"
#include "host/memory.h"
#include "host/registry.h"

namespace lumivane {
namespace {

const String kCommandName = "Lumivane";
const String kCommandHelp = "Loads and applies sIBL image sets";
const String kIconFile = "lumivane.tif";
constexpr Int32 kCommandInfo = 0;
// The host places the window and chooses its size.
constexpr Int32 kHostChoosesPosition = -1;
constexpr Int32 kHostChoosesSize = 0;

}  // namespace

bool LumiVane::Run(Document*) {
  return dialog.Open(kDlgTypeAsync, kLumivanePluginId, kHostChoosesPosition, kHostChoosesPosition,
                     kHostChoosesSize, kHostChoosesSize, 0);
}

Int32 LumiVane::QueryState(Document*) {
  return kCmdEnabled;
}

bool RegisterLumiVane() {
  // The block is cleared before the object is built in it: the dialog's members that its
  // constructor leaves alone start as zero.
  LumiVane* command = NewObjClear<LumiVane>();
  // An icon that does not load leaves the command without one.
  std::unique_ptr<BaseBitmap> icon = BaseBitmap::Alloc();
  if (icon != nullptr && icon->Init(GetPluginFolder() + "res" + kIconFile) != kImageResultOk) {
    icon.reset();
  }
  return RegisterCommandPlugin(kLumivanePluginId, kCommandName, kCommandInfo, icon.get(),
                               kCommandHelp, command);
}

}  // namespace lumivane
