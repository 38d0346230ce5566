// Boot: resolves the platform's paths, starts the debugger client where the
// platform wants it, and creates the registry in its fixed order with the
// configuration preload between g_datahelper and g_cddata.
#include "battleai/boot/boot.h"

#include <stdexcept>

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

namespace battleai {

namespace {

void check_services(const HostServices& host) {
  const void* services[] = {host.aicontext,      host.aiactioncontroller, host.aiskillcontroller,
                            host.aieffectcaster, host.aisummoncaster,     host.aimarkcaster,
                            host.aihitlabel,     host.aibattlestat,       host.aiexternaldelegate};
  for (const void* service : services) {
    if (service == nullptr) throw std::invalid_argument("boot: every host service must be set");
  }
}

}  // namespace

Layer::Layer(const BootOptions& options) : host_(options.host) {
  check_services(host_);
  info_.platform = options.platform;
  info_.mainfilepath = options.mainfilepath;
  if (options.console != nullptr) {
    console_ = options.console;
  } else {
    own_console_ = std::make_unique<StdoutConsole>();
    console_ = own_console_.get();
  }
  if (options.file_reader != nullptr) {
    file_reader_ = options.file_reader;
  } else {
    own_file_reader_ = std::make_unique<PlainFileReader>();
    file_reader_ = own_file_reader_.get();
  }
}

Layer::~Layer() = default;

std::unique_ptr<Layer> boot(const BootOptions& options) {
  std::unique_ptr<Layer> layer(new Layer(options));
  BootInfo& info = layer->info_;

  const PlatformPaths paths = resolve_platform(options.platform, options.mainfilepath);
  if (paths.clear_mainfilepath) info.mainfilepath.reset();
  if (paths.print_mainfilepath) {
    layer->console().print(info.mainfilepath.value_or("nil"));
    layer->console().print(paths.root.value_or(""));
  }
  info.root = paths.root;
  info.configfolder = options.configfolder.value_or(paths.configfolder);
  info.module_search_path = paths.module_search_path;
  if (paths.start_debugger && options.debugger != nullptr) {
    options.debugger->start();
    info.debugger_started = true;
  }

  // The registry, in creation order. Entries reach each other through the
  // layer when first used, so only the order of creation matters here.
  Layer& l = *layer;
  auto created = [&info](const char* name) { info.creation_order.emplace_back(name); };
  l.g_hostconfig_ = std::make_unique<HostConfig>();
  created("g_hostconfig");
  l.g_aihelper_ = std::make_unique<AiContextHelper>(l);
  created("g_aihelper");
  l.g_datahelper_ = std::make_unique<ConfigDataHelper>(l);
  created("g_datahelper");
  l.g_datahelper_->preload_allconfigdata(info.configfolder);
  created("preload");
  l.g_cddata_ = std::make_unique<const CdDataTable>();
  created("g_cddata");
  l.g_actionhelper_ = std::make_unique<ActionHelper>(l);
  created("g_actionhelper");
  l.g_hurthelper_ = std::make_unique<HurtHelper>(l);
  created("g_hurthelper");
  l.g_targethelper_ = std::make_unique<TargetHelper>(l);
  created("g_targethelper");
  l.g_effecthelper_ = std::make_unique<EffectHelper>(l);
  created("g_effecthelper");
  l.g_characterhelper_ = std::make_unique<CharacterHelper>(l);
  created("g_characterhelper");
  l.g_summonhelper_ = std::make_unique<SummonHelper>(l);
  created("g_summonhelper");
  l.g_hitlabel_ = std::make_unique<HitLabelHelper>(l);
  created("g_hitlabel");
  l.g_markhelper_ = std::make_unique<MarkHelper>(l);
  created("g_markhelper");
  l.g_exechelper_ = std::make_unique<ExecHelper>(l);
  created("g_exechelper");
  l.g_skillhelper_ = std::make_unique<SkillHelper>(l);
  created("g_skillhelper");
  l.g_stathelper_ = std::make_unique<StatHelper>(l);
  created("g_stathelper");
  l.g_cachehelper_ = std::make_unique<DataCacheHelper>(l);
  created("g_cachehelper");
  l.g_projectilehelper_ = std::make_unique<ProjectileHelper>(l);
  created("g_projectilehelper");
  l.g_uiunithelper_ = std::make_unique<UiUnitHelper>(l);
  created("g_uiunithelper");
  return layer;
}

}  // namespace battleai
