// Boot: the platform table, the root cut, the debugger client and the
// creation order of the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/boot/hostconfig.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/loadconfig.h"
#include "battleai/layer.h"
#include "boot/bootpaths.h"
#include "support/example_files.h"
#include "support/null_host.h"

namespace battleai {
namespace {

using testing::CapturingConsole;
using testing::ExampleFileReader;
using testing::NullHost;

// Counts the calls rather than noting that one happened, so a test can tell a debugger started
// once from one started twice or left alone. The debugger_started flag in BootInfo is only the
// layer's own report; this shows that the client was called.
class CountingDebugger : public DebuggerClient {
 public:
  void start() override { ++starts; }
  int starts = 0;
};

// A phone host reads the configuration through aicontext.
class PhoneContext : public testing::NullAiContext {
 public:
  std::optional<std::string> get_string_from_file(const std::string& path) override {
    // The path is noted before the read, so a failed read is counted as well. The content comes
    // from the same kind of reader that the other platforms use, and the only difference left to
    // observe is which of the two path lists fills up.
    paths.push_back(path);
    return reader.read_file(path);
  }
  std::vector<std::string> paths;
  ExampleFileReader reader;
};

// A booted layer together with everything its options pointed to. The layer is declared last on
// purpose: members are destroyed in reverse order, so it goes away while the host, debugger,
// console and reader still exist. A new member that the boot refers to belongs above it.
struct Booted {
  NullHost host;
  PhoneContext phone;
  CountingDebugger debugger;
  CapturingConsole console;
  ExampleFileReader files;
  std::unique_ptr<Layer> layer;

  Booted(const std::string& platform, std::optional<std::string> mainfilepath) {
    BootOptions options;
    options.platform = platform;
    options.mainfilepath = std::move(mainfilepath);
    options.host = host.services();
    // Has to follow the assignment from services(), which would otherwise overwrite it with the
    // null host's own context. The phones' reads would then never reach PhoneContext::paths.
    options.host.aicontext = &phone;
    options.debugger = &debugger;
    options.console = &console;
    options.file_reader = &files;
    layer = boot(options);
  }
};

// Ends in the compiled extension, so the default cut removes "battleai/ai/main.modc" and leaves
// "/opt/game/". The SERVER and LINUX_DEV search paths in the platform table depend on that root.
const std::string kMain = "/opt/game/battleai/ai/main.modc";

TEST(BootTest, PlatformTable) {
  // A searchpath of nullopt means that boot leaves the module search path unset, which is not the
  // same as an empty string. The configfolder is dereferenced in the loop, so a row without one
  // would be undefined behaviour.
  struct Case {
    const char* platform;
    std::optional<std::string> configfolder;
    std::optional<std::string> searchpath;
    bool debugger;
  };
  // MACOS_SERVER and WIN32_SERVER expect fixed relative entries in which the root of kMain does
  // not appear. SERVER and LINUX_DEV put "/opt/game/" in front of each entry, so changing kMain
  // changes those two rows.
  const Case cases[] = {
      {"IOS", "src/config_data/", std::nullopt, false},
      {"ANDROID", "src/config_data/", std::nullopt, false},
      {"SERVER", "/data/vexa_game_server/bin/export/client_data_cn/", "/opt/game/battleai/ai/?.mod",
       false},
      {"MACOS_SERVER", "data/config_data/",
       "../fight_server/battleai/ai/?.mod;../fight_server/battleai/socket/?.mod;"
       "../fight_server/battleai/debugger/?.mod",
       true},
      {"WIN32_SERVER", "data/config_data/",
       "../fight_server/battleai/ai/?.mod;../fight_server/battleai/socket/?.mod;"
       "../fight_server/battleai/debugger/?.mod",
       true},
      {"LINUX_DEV", "/opt/game/config_data/",
       "/opt/game/battleai/ai/?.mod;/opt/game/battleai/socket/?.mod;"
       "/opt/game/battleai/debugger/?.mod",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    // A fresh boot for each row, so the start count and both path lists begin empty.
    Booted b(c.platform, kMain);
    const BootInfo& info = b.layer->boot_info();
    EXPECT_EQ(info.configfolder, c.configfolder);
    EXPECT_EQ(info.module_search_path, c.searchpath);
    EXPECT_EQ(info.debugger_started, c.debugger);
    EXPECT_EQ(b.debugger.starts, c.debugger ? 1 : 0);
    // Every table is read from the configuration folder, through the host
    // on the phones and through the file reader elsewhere.
    const bool phone = std::string(c.platform) == "IOS" || std::string(c.platform) == "ANDROID";
    const std::vector<std::string>& paths = phone ? b.phone.paths : b.files.paths();
    // The route not meant for this platform must stay unused; without this, a boot that read the
    // tables through both would pass.
    EXPECT_TRUE((phone ? b.files.paths() : b.phone.paths).empty());
    // An assertion that ends the test, because front() on an empty vector is undefined.
    ASSERT_EQ(paths.size(), 11u);
    EXPECT_EQ(paths.front(), *c.configfolder + "_system_config.txt");
    // The phones clear the main file path; the others keep it.
    EXPECT_EQ(info.mainfilepath.has_value(), !phone);
  }
}

// Desktop platforms try the compiled extension first, then the source one;
// "SERVER" takes the first segment with either.
TEST(BootTest, RootCut) {
  struct Case {
    const char* path;
    const char* desktop_root;
    const char* server_root;
  };
  // In the third row the desktop cut finds main.modc in the second segment and keeps all before
  // it, "/a/battleai/ai/main.mod/b/", although a source segment comes earlier. The server cut
  // stops at that earlier one and gives "/a/". In the fourth row the compiled segment comes first,
  // so both agree.
  const Case cases[] = {
      {"/opt/game/battleai/ai/main.modc", "/opt/game/", "/opt/game/"},
      {"/opt/game/battleai/ai/main.mod", "/opt/game/", "/opt/game/"},
      {"/a/battleai/ai/main.mod/b/battleai/ai/main.modc", "/a/battleai/ai/main.mod/b/", "/a/"},
      {"/a/battleai/ai/main.modc/b/battleai/ai/main.mod", "/a/", "/a/"},
      // The first occurrence wins.
      {"/a/battleai/ai/main.mod/b/battleai/ai/main.mod", "/a/", "/a/"},
      // Without the segment the root is the whole path.
      {"/opt/game/scripts/main.mod", "/opt/game/scripts/main.mod", "/opt/game/scripts/main.mod"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(cut_root(c.path, ModuleExtensions{}), c.desktop_root);
    EXPECT_EQ(cut_root_first(c.path, ModuleExtensions{}), c.server_root);
  }
  // Shows that a SERVER boot really uses the first-segment cut: the desktop cut would give
  // "/a/battleai/ai/main.mod/b/" for this path.
  Booted server("SERVER", "/a/battleai/ai/main.mod/b/battleai/ai/main.modc");
  EXPECT_EQ(server.layer->boot_info().root, "/a/");
  EXPECT_EQ(server.layer->boot_info().module_search_path, "/a/battleai/ai/?.mod");
}

// The module extensions are settings: the root cut and the search entries
// follow them, with the defaults "mod" and "modc".
TEST(BootTest, ModuleExtensionsAreSettings) {
  EXPECT_EQ(BootOptions().module_extensions.source, "mod");
  EXPECT_EQ(BootOptions().module_extensions.compiled, "modc");
  // Aggregate initialisation follows the field order, source before compiled. Swapping the two
  // would make the search entries end in ".bin".
  const ModuleExtensions custom{"src", "bin"};
  struct Case {
    const char* platform;
    const char* mainfilepath;
    // Stays nullopt for MACOS_SERVER, where boot reports no root at all even though the main file
    // path could be cut.
    std::optional<std::string> root;
    std::string searchpath;
  };
  // In the third row the uncut root has no trailing slash and the entries are appended directly,
  // hence "main.modcbattleai". The SERVER row has the source extension first and the compiled one
  // later, so it also checks the first-segment rule with custom names.
  const Case cases[] = {
      {"LINUX_DEV", "/g/battleai/ai/main.bin", "/g/",
       "/g/battleai/ai/?.src;/g/battleai/socket/?.src;/g/battleai/debugger/?.src"},
      {"LINUX_DEV", "/g/battleai/ai/main.src", "/g/",
       "/g/battleai/ai/?.src;/g/battleai/socket/?.src;/g/battleai/debugger/?.src"},
      // The defaults no longer cut: the root is the whole path.
      {"LINUX_DEV", "/g/battleai/ai/main.modc", "/g/battleai/ai/main.modc",
       "/g/battleai/ai/main.modcbattleai/ai/?.src;/g/battleai/ai/main.modcbattleai/socket/?.src;"
       "/g/battleai/ai/main.modcbattleai/debugger/?.src"},
      {"SERVER", "/a/battleai/ai/main.src/b/battleai/ai/main.bin", "/a/", "/a/battleai/ai/?.src"},
      {"MACOS_SERVER", "/g/battleai/ai/main.bin", std::nullopt,
       "../fight_server/battleai/ai/?.src;../fight_server/battleai/socket/?.src;"
       "../fight_server/battleai/debugger/?.src"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainfilepath);
    NullHost host;
    CapturingConsole console;
    ExampleFileReader files;
    BootOptions options;
    options.platform = c.platform;
    options.mainfilepath = c.mainfilepath;
    options.host = host.services();
    options.console = &console;
    options.file_reader = &files;
    options.module_extensions = custom;
    const std::unique_ptr<Layer> layer = boot(options);
    EXPECT_EQ(layer->boot_info().root, c.root);
    EXPECT_EQ(layer->boot_info().module_search_path, c.searchpath);
  }
}

TEST(BootTest, DesktopPrintsMainFilePathAndRoot) {
  Booted b("LINUX_DEV", kMain);
  // Guards the two indexed reads below.
  ASSERT_GE(b.console.lines.size(), 2u);
  EXPECT_EQ(b.console.lines[0], kMain);
  EXPECT_EQ(b.console.lines[1], "/opt/game/");
  EXPECT_EQ(b.layer->boot_info().root, "/opt/game/");

  Booted server("SERVER", kMain);
  // The server prints neither the path nor the root, so the preload message comes first.
  EXPECT_EQ(server.console.lines.front(), "preloadconfig start");
}

// A main file path is passed in, so its absence afterwards shows that boot dropped it.
TEST(BootTest, PhonesClearMainFilePath) {
  Booted b("IOS", kMain);
  EXPECT_FALSE(b.layer->boot_info().mainfilepath.has_value());
  EXPECT_FALSE(b.layer->boot_info().module_search_path.has_value());
}

TEST(BootTest, RegistryOrderWithPreloadAfterDataHelper) {
  Booted b("SERVER", kMain);
  // "preload" is a step and not a registry object, yet it is recorded in the same list. Comparing
  // whole vectors fixes the names, their number and their order, so a new helper needs its entry
  // here at the right place.
  const std::vector<std::string> expected = {
      "g_hostconfig",   "g_aihelper",         "g_datahelper",   "preload",
      "g_cddata",       "g_actionhelper",     "g_hurthelper",   "g_targethelper",
      "g_effecthelper", "g_characterhelper",  "g_summonhelper", "g_hitlabel",
      "g_markhelper",   "g_exechelper",       "g_skillhelper",  "g_stathelper",
      "g_cachehelper",  "g_projectilehelper", "g_uiunithelper"};
  EXPECT_EQ(b.layer->boot_info().creation_order, expected);
  // The preload runs between its start and finish messages, before g_cddata.
  EXPECT_EQ(b.console.lines.front(), "preloadconfig start");
  EXPECT_EQ(b.console.lines.back(), "preloadconfig finish");
}

TEST(BootTest, MissingServiceIsRejected) {
  NullHost host;
  BootOptions options;
  options.platform = "SERVER";
  options.host = host.services();
  // Only this one service is nulled after services() has filled the rest, so the exception can be
  // put down to it.
  options.host.aibattlestat = nullptr;
  EXPECT_THROW(boot(options), std::invalid_argument);
}

TEST(BootTest, BadConfigurationStopsBoot) {
  NullHost host;
  CapturingConsole console;
  BootOptions options;
  options.platform = "SERVER";
  options.host = host.services();
  options.console = &console;
  // Takes the place of the platform's default folder. The ConfigError from the preload leaves
  // boot(), and the caller gets no layer.
  options.configfolder = "/nonexistent/folder/";
  EXPECT_THROW(boot(options), ConfigError);
}

// A configuration folder may be given with or without its trailing slash:
// boot, load_config and check_config read the same files either way.
TEST(BootTest, ConfigurationFolderWithoutTrailingSlash) {
  const std::string with = testing::ExamplesDir();
  const std::string without = with.substr(0, with.size() - 1);
  for (const std::string& folder : {with, without}) {
    SCOPED_TRACE(folder);
    NullHost host;
    CapturingConsole console;
    ExampleFileReader files;
    BootOptions options;
    options.platform = "SERVER";
    options.host = host.services();
    options.console = &console;
    options.file_reader = &files;
    options.configfolder = folder;
    const std::unique_ptr<Layer> layer = boot(options);
    EXPECT_EQ(layer->boot_info().configfolder, with);
    EXPECT_EQ(files.paths().front(), with + "_system_config.txt");
    EXPECT_NE(load_config(folder, nullptr, &console), nullptr);
    const ConfigCheck check = check_config(folder);
    EXPECT_TRUE(check.problems.empty()) << check.problems.front();
  }
}

TEST(BootTest, Switches) {
  // Built directly, without a boot, so these are the values a default HostConfig carries.
  HostConfig config;
  EXPECT_EQ(config.beginskill_lazytick, 5);
  EXPECT_FALSE(config.is_searchtargetbylayer(7));
  // One effect number that answers true and one that answers false, so a switch returning a
  // constant would fail. The attack speed switch below is checked the same way.
  EXPECT_TRUE(config.is_innereffectbylayer(273));
  EXPECT_FALSE(config.is_innereffectbylayer(281));
  EXPECT_FALSE(config.is_castersyncattackspeed(50000));
  EXPECT_TRUE(config.is_castersyncattackspeed(20000));
  EXPECT_TRUE(config.is_inneffapplyhpchangebylayer);
  EXPECT_TRUE(config.is_actionselector_bylayer);
  EXPECT_TRUE(config.is_pickskill_bylayer);
  EXPECT_FALSE(config.is_locktarget_bylayer);
  EXPECT_TRUE(config.is_ignore_positive_hurtvalue_hitlabel_and_stat);
  EXPECT_EQ(config.cafut, 1);
}

// A configuration loaded for boot options is read as the layer would read
// it; a layer booted on it reads nothing and finds the data already loaded.
TEST(BootTest, SharedConfigurationIsReadAsBootWouldRead) {
  // One platform for each way of reading: through aicontext and through the file reader.
  for (const char* platform : {"IOS", "LINUX_DEV"}) {
    SCOPED_TRACE(platform);
    NullHost host;
    PhoneContext phone;
    CapturingConsole console;
    ExampleFileReader files;
    BootOptions options;
    options.platform = platform;
    options.mainfilepath = kMain;
    options.host = host.services();
    options.host.aicontext = &phone;
    options.console = &console;
    options.file_reader = &files;
    // Comes after the other options are set, because platform, host, console and reader decide
    // where the tables come from and where the messages go.
    options.config = load_config(options);
    const bool is_phone = std::string(platform) == "IOS";
    EXPECT_EQ((is_phone ? phone.paths : files.paths()).size(), 11u);
    EXPECT_EQ((is_phone ? phone.paths : files.paths()).front(),
              std::string(is_phone ? "src/config_data/" : "/opt/game/config_data/") +
                  "_system_config.txt");
    EXPECT_EQ(console.lines,
              (std::vector<std::string>{"preloadconfig start", "preloadconfig finish"}));

    // Drops the two preload messages, so the counts below cover only the boot.
    console.lines.clear();
    const std::unique_ptr<Layer> layer = boot(options);
    // Still the 11 reads made by load_config; one more through either route would raise the sum.
    EXPECT_EQ(phone.paths.size() + files.paths().size(), 11u);
    EXPECT_EQ(console.lines.back(), "data already loaded");
    EXPECT_EQ(console.lines.size(), is_phone ? 1u : 3u);  // desktop: path and root first
    // The layer holds the very object passed in and not an equal copy.
    EXPECT_EQ(layer->g_datahelper().loaded(), options.config);
    EXPECT_EQ(layer->boot_info().creation_order[3], "preload");
  }
}

TEST(BootTest, LayersAreIndependent) {
  // Both layers are alive at once, which gives the address comparison its meaning. The last check
  // shows that the second boot did not take the first layer's data away.
  Booted a("SERVER", kMain);
  Booted b("SERVER", kMain);
  EXPECT_NE(&a.layer->g_datahelper(), &b.layer->g_datahelper());
  EXPECT_NE(a.layer->g_datahelper().loaded(), nullptr);
}

}  // namespace
}  // namespace battleai
