// The manager window. It holds the plug-in's working state; the operations that read, load
// and filter sets, build scenes and drive the window are its members, each concern in its
// own source file under library/, scene/ and manager/.
#pragma once

#include <optional>
#include <string_view>

#include "host/document.h"
#include "host/listview.h"
#include "host/nodes.h"
#include "host/resource.h"
#include "library/host_api.h"
#include "library/presets.h"
#include "manager/addcoll.h"
#include "manager/areas.h"
#include "manager/preview.h"
#include "manager/settings.h"
#include "manager/version.h"
#include "scene/cards.h"
#include "scene/skies.h"

namespace lumivane {

/// One collection: a folder whose immediate sub-folders are sets.
struct CollectionEntry {
  String name;
  HostFilename folder;
};

/// Size of the buffer that one description file is read into; longer files count only so far.
constexpr Int32 kIblReadLimit = 25000;

/// The plug-in's one identity: its command, the manager window and its stored preferences.
constexpr Int32 kLumivanePluginId = 1025128;

class SIBLDialog : public GeDialog {
 public:
  // The window's life (lifecycle.cpp): built once with the command object, opened and closed
  // many times, destroyed when the host unloads the plug-in.
  SIBLDialog();
  ~SIBLDialog() override;
  /// Fills the window at each opening: empties both set lists, reads the preferences, loads
  /// the sets of the selected collection and shows the first.
  bool SetInitialValues() override;
  /// Saves (everything, or only the collections) and frees the sets and collections; always
  /// false, so that the window closes.
  bool OnCloseRequest() override;

  // The window's layout (layout.cpp).
  /// Builds the window from dialog layout 10001: title, custom GUIs, list view, drawing areas,
  /// menu bar, combo-box entries, options and an empty details panel. False when the layout
  /// cannot be loaded.
  bool BuildLayout() override;

  // Menu commands and gadget changes (commands.cpp).
  /// Carries out the menu command or gadget change `id`; always true.
  bool OnCommand(Int32 id, const HostContainer& message) override;
  /// Removes the collection that combo box 10005 shows.
  void RemoveCollection();
  /// Reloads the sets after selectedCollection changed, and shows the first.
  void OnCollectionChanged();
  /// What reading the current set's description file again came to. Memory can cut a reload
  /// short at three points: before the read (its buffer or file object), inside it (the set's
  /// lights or cards), and in the copy for the full list while the filter is on.
  enum class ReloadResult {
    kRead,
    kNotRead,
    kNoMemoryToRead,
    kNoMemoryForEntries,
    kNoMemoryForFullList
  };
  /// Reads the current set's description file again and shows it. While the filter is on, the
  /// full list gets the record as read, unless memory cut the reload short: then it keeps the
  /// record it had, whole.
  ReloadResult ReloadCurrentPreset();

  // Preferences (preferences.cpp).
  /// Reads the collections, the sIBL-Edit folder and the stored options and shows them; false
  /// when nothing is stored.
  bool LoadPreferences();
  /// Replaces the stored preferences with everything the window holds; false (after telling
  /// the user) when the host refused. A refused store is kept in pendingPreferences.
  bool SavePreferences();
  /// Merges only the collections and the sIBL-Edit folder into the stored preferences; false
  /// (after telling the user) when the host refused.
  bool SaveCollections();

  // Preset records (presets.cpp).
  /// Prepares g_presets[row] for reading a description file into it.
  static void ResetPresetBeforeRead(Int32 row);

  // Description files (reader.cpp).
  /// Reads `file` in `folder` into g_presets[row], using `buffer` of at least kIblReadLimit
  /// bytes. Answers the bytes read and parsed; 0 when nothing was.
  Int64 ReadIblFile(const HostFilename& folder, const HostFilename& file, Int32 row, char* buffer);
  /// The same with a file object that the caller made (NewIblReader).
  Int64 ReadIblFile(BaseFile& reader, const HostFilename& folder, const HostFilename& file,
                    Int32 row, char* buffer);
  /// A file object to read a description file with; null, after the console's diagnostic, when
  /// the host cannot make one.
  static std::unique_ptr<BaseFile> NewIblReader();
  /// The section passes; false when the record's entry array could not be made.
  static bool ParseLightsmithSections(Int64 count, Int32 row, const char* buffer);
  static bool ParseLightSections(Int64 count, Int32 row, const char* buffer);
  /// Store one key line's key and value, both as the file's bytes: a key is matched by its
  /// ASCII letters, and only a text value that is stored is decoded.
  static void AssignPresetKey(std::string_view key, std::string_view value, Int32 row);
  static void AssignLightKey(std::string_view key, std::string_view value, Int32 row, Int32 entry);
  static void AssignLightsmithKey(std::string_view key, std::string_view value, Int32 row,
                                  Int32 entry);
  /// Turns the first light named "sun" into the set's sun, when the set has none.
  static void PromoteSunLight(Int32 row);
  /// "r,g,b" from 0 to 255 to a colour from 0 to 1 (the text as UTF-8 bytes).
  static Vector ParseColor(std::string_view text);

  // Collection scan and set loading (scan.cpp).
  void ReloadPresets(bool fillViews);
  Int32 CountPresets();
  Int32 CountPresetsInFolder(const HostFilename& folder);
  bool LoadPresets();
  Int32 LoadPresetsInFolder(const HostFilename& folder, Int32 firstRow);

  // Keyword filter (filter.cpp).
  void ApplyFilter();
  void ClearFilter(bool fillViews);
  /// Forgets the list that the filter was applied to, once other sets were loaded in its
  /// place: switching the filter off then keeps the sets that are loaded now.
  void DropFilterBackup();
  /// Rebuilds the set list after the collections changed: with the filter on it comes off,
  /// the sets are reloaded and the keywords applied again; with it off, a plain reload.
  void Refilter();

  // Details panel (details.cpp).
  void ShowPresetDetails(Int32 index);
  void ClearPresetDetails();
  static String FormatGeoCoordinate(const String& text, bool isLatitude);
  static String FormatDate(const String& text);
  static String FormatTime(const String& text);

  // List view, thumbnails and status line (lists.cpp).
  void FillPresetViews(Int32 count, const String& suffix);
  void ClearPresetList();
  void FreePresetsAndCollections();

  // Options and their gadgets (settings.cpp).
  void ReadSettingsFromGadgets();
  void WriteSettingsToGadgets();
  void EnableForRenderer(Int32 renderer);

  // Applying for the standard renderer (standard.cpp).
  /// Builds the current set into the active document as one undo group; false when there is
  /// no current set or no active document.
  bool ApplyPresetStandard();
  static bool SetStandardRenderEngine(Document* doc);
  static void SetGlobalIllumination(Document* doc, bool on);
  void RotateSetToNorth(Document* doc, SceneObject* setNull);
  /// The record at currentPreset, or null when it indexes none.
  const PresetRecord* CurrentRecord() const;

  // Sky materials and tags (skies.cpp).
  Material* CreateSkyMaterial(Document* doc, String imageName, String materialName, SkyKind kind);
  static bool AddSkyTextureTag(Document* doc, Material* material, SceneObject* sky);
  static bool AddSkyCompositingTag(Document* doc, SceneObject* sky, SkyKind kind);

  // Sun and preset lights (lights.cpp).
  bool CreateSunLight(Document* doc, SceneObject* setNull, SceneObject* presetNull);
  bool CreatePresetLights(Document* doc, SceneObject* setNull, SceneObject* presetNull);

  // Scene clean-up (cleanup.cpp).
  static void SwitchOffLights(Document* doc, SceneObject* first, bool redshift);
  static void DeletePresetObjects(Document* doc);
  static void HidePresetObjects(Document* doc, SceneObject* first);
  static void DeleteHierarchy(Document* doc, SceneObject* object);
  bool ClearPresetFromScene(Document* doc, Int32 renderer);

  // Lightsmith cards (cards.cpp).
  void CreateLightsmithObjects(Document* doc, SceneObject* setNull, SceneObject* presetNull);
  void CreateLightsmithMaterial(Document* doc, SceneObject* card, LightsmithCardKind kind,
                                LightsmithEntry entry);

  // Applying for Redshift (redshift.cpp).
  /// Builds the current set into the active document for Redshift as one undo group; false
  /// when there is no current set or no active document, or the document has no render
  /// settings (the rest is built all the same then).
  bool ApplyPresetRedshift();
  bool SetRedshiftRenderEngine(Document* doc);
  bool CreateDomeLight(Document* doc, SceneObject* setNull, SceneObject* presetNull, SkyKind kind);
  bool CreateRedshiftSun(Document* doc, SceneObject* setNull, SceneObject* presetNull);
  bool CreateRedshiftLights(Document* doc, SceneObject* setNull, SceneObject* presetNull);

  // Redshift card node material (nodematerial.cpp).
  /// Gives `card` a Redshift node material for its half of the card; nothing is inserted when
  /// the answer is an error.
  Error CreateLightsmithNodeMaterial(Document* doc, SceneObject* card, LightsmithCardKind kind,
                                     LightsmithEntry entry);
  /// The collector of node searches: appends `node` to `found`.
  static Result<bool> AppendFoundNode(BaseArray<GraphNode>& found, const GraphNode& node);

  // Drawing areas, attached to gadgets 10002, 10018 and 10024, and the three small dialogs.
  // They come first, so that they are destroyed last, after the state below.
  Banner banner;
  CommentField commentField;
  SunColorField sunColorField;
  AboutDialog aboutDialog;
  AddCollDialog addCollDialog;
  PreviewDialog previewDialog;

  // Working state.
  ManagerSettings settings;
  BitmapButtonCustomGui* thumbnailGui = nullptr;  // gadget 10012; owned by the window
  HyperLinkCustomGui* linkGui = nullptr;          // gadget 10017; owned by the window
  FilenameCustomGui* editorFolderGui = nullptr;   // gadget 10066; owned by the window
  BaseArray<CollectionEntry> collections;
  Int32 selectedCollection = -1;
  Int32 collectionCount = 0;
  GeResource resource;
  SimpleListView presetList;  // gadget 10010
  HostFilename editorFolder;
  Int32 presetCount = 0;
  Int32 unfilteredCount = 0;
  Int32 currentPreset = 0;
  bool hostIsWindows = false;
  bool filterOn = false;
  bool redshiftInstalled = false;
  /// What the preferences store would hold had the host not refused the last store: read in
  /// its place at each opening and written by the next store, so that nothing is lost.
  std::optional<HostContainer> pendingPreferences;
  /// Whether this opening could not read every stored collection into `collections`: the
  /// stores leave the stored collections as they are then.
  bool collectionsIncomplete = false;
};

}  // namespace lumivane
