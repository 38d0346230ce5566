// Boot: resolves the platform's paths, starts the debugger client where the
// platform wants it, and creates the registry in its fixed order with the
// configuration preload between g_datahelper and g_cddata.
#include "battleai/boot/boot.h"

#include <stdexcept>
#include <type_traits>

#include "battleai/actions/actionhelper.h"
#include "battleai/boot/hostconfig.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/bridges/markhelper.h"
#include "battleai/bridges/projectilehelper.h"
#include "battleai/bridges/stathelper.h"
#include "battleai/bridges/uiunithelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "battleai/skills/skillhelper.h"
#include "battleai/skills/summonhelper.h"
#include "battleai/targets/characterhelper.h"
#include "battleai/targets/targethelper.h"
#include "boot/bootpaths.h"
#include "common/folders.h"

namespace battleai {

namespace {

// Only the services listed in this array are checked, so a service added to HostServices needs an
// entry here for boot to reject a null one.
void check_services(const HostServices& host) {
  const void* services[] = {host.aicontext,      host.aiactioncontroller, host.aiskillcontroller,
                            host.aieffectcaster, host.aisummoncaster,     host.aimarkcaster,
                            host.aihitlabel,     host.aibattlestat,       host.aiexternaldelegate};
  for (const void* service : services) {
    if (service == nullptr) throw std::invalid_argument("boot: every host service must be set");
  }
}

}  // namespace

// Prepares what the registry entries may need while they are built: host services, console and
// file reader. The entries themselves are created later by boot. A missing service throws here,
// before boot has resolved paths or started the debugger.
Layer::Layer(const BootOptions& options)
    : host_(options.host),
      fault_handler_(options.fault_handler),
      legacy_results_(options.legacy_results) {
  check_services(host_);
  info_.platform = options.platform;
  info_.mainfilepath = options.mainfilepath;
  // A console passed in is borrowed and must outlive the layer. Otherwise the layer owns a default
  // one through own_console_, and console_ points to whichever is in use.
  if (options.console != nullptr) {
    console_ = options.console;
  } else {
    own_console_ = std::make_unique<StdoutConsole>();
    console_ = own_console_.get();
  }
  // The same ownership rule holds for the file reader.
  if (options.file_reader != nullptr) {
    file_reader_ = options.file_reader;
  } else {
    own_file_reader_ = std::make_unique<PlainFileReader>();
    file_reader_ = own_file_reader_.get();
  }
}

// Defined where the entries' headers are included, because unique_ptr needs the complete type to
// delete what it holds.
Layer::~Layer() = default;

// Builds the layer in one pass and hands ownership to the caller. The unique_ptr holds it from the
// start, so an exception in a later step also destroys the entries created so far.
std::unique_ptr<Layer> boot(const BootOptions& options) {
  std::unique_ptr<Layer> layer(new Layer(options));
  BootInfo& info = layer->info_;

  const PlatformPaths paths =
      resolve_platform(options.platform, options.mainfilepath, options.module_extensions);
  // Cleared only after resolve_platform has read the path from the options, so the root does not
  // depend on this copy.
  if (paths.clear_mainfilepath) info.mainfilepath.reset();
  if (paths.print_mainfilepath) {
    layer->console().print(info.mainfilepath.value_or("nil"));
    layer->console().print(paths.root.value_or(""));
  }
  info.root = paths.root;
  // A folder given by the caller takes precedence over the platform's default.
  info.configfolder = as_folder(options.configfolder.value_or(paths.configfolder));
  info.module_search_path = paths.module_search_path;
  // Both the platform and the caller must want the debugger. It starts before the first entry
  // exists, so the entries' constructors and the preload already run with it.
  if (paths.start_debugger && options.debugger != nullptr) {
    options.debugger->start();
    info.debugger_started = true;
  }

  // The registry, in creation order. Entries reach each other through the
  // layer when first used, so only the order of creation matters here.
  Layer& l = *layer;
  // Creates one entry (each helper takes the layer; the switches table and
  // the opcode table take nothing) and records its name.
  auto create = [&l, &info](auto& slot, const char* name) {
    using Entry =
        std::remove_const_t<typename std::remove_reference_t<decltype(slot)>::element_type>;
    // The choice is made at compile time from the entry's constructor, so a new helper needs no
    // special case as long as it takes a Layer& or nothing.
    if constexpr (std::is_constructible_v<Entry, Layer&>) {
      slot = std::make_unique<Entry>(l);
    } else {
      slot = std::make_unique<Entry>();
    }
    // Recorded after construction, so a constructor that throws leaves no name behind.
    info.creation_order.emplace_back(name);
  };
  create(l.g_hostconfig_, "g_hostconfig");
  create(l.g_aihelper_, "g_aihelper");
  create(l.g_datahelper_, "g_datahelper");
  // The shared configuration has to be offered before the preload below. A refusal ends the boot
  // instead of falling back to a separate load.
  if (options.config && !l.g_datahelper_->share_loaded(options.config)) {
    throw std::invalid_argument(
        "boot: the shared configuration was loaded in the other mode than this layer's");
  }
  // Needs g_datahelper and the resolved folder, and must finish before g_cddata is created. It is
  // recorded in creation_order as a step of its own, although it fills no slot.
  l.g_datahelper_->preload_allconfigdata(info.configfolder);
  info.creation_order.emplace_back("preload");
  create(l.g_cddata_, "g_cddata");
  create(l.g_actionhelper_, "g_actionhelper");
  create(l.g_hurthelper_, "g_hurthelper");
  create(l.g_targethelper_, "g_targethelper");
  create(l.g_effecthelper_, "g_effecthelper");
  create(l.g_characterhelper_, "g_characterhelper");
  create(l.g_summonhelper_, "g_summonhelper");
  create(l.g_hitlabel_, "g_hitlabel");
  create(l.g_markhelper_, "g_markhelper");
  create(l.g_exechelper_, "g_exechelper");
  create(l.g_skillhelper_, "g_skillhelper");
  create(l.g_stathelper_, "g_stathelper");
  create(l.g_cachehelper_, "g_cachehelper");
  create(l.g_projectilehelper_, "g_projectilehelper");
  create(l.g_uiunithelper_, "g_uiunithelper");
  return layer;
}

// Loads the configuration without creating a layer, so it needs only the host's aicontext and not
// the full set of services. The folder is chosen as in boot, from the caller's option or else the
// platform's paths. The result can be passed to boot as options.config, which rejects it if it was
// loaded in the other mode.
SharedConfig load_config(const BootOptions& options) {
  if (options.host.aicontext == nullptr) {
    throw std::invalid_argument("load_config: the host's aicontext must be set");
  }
  const PlatformPaths paths =
      resolve_platform(options.platform, options.mainfilepath, options.module_extensions);
  return load_config(options.configfolder.value_or(paths.configfolder), options.platform,
                     *options.host.aicontext, options.file_reader, options.console);
}

}  // namespace battleai
