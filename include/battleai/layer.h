// Layer: one booted battle-logic layer, holding the eighteen registry entries
// in the order boot creates them. The host calls the entries marked for it;
// the entries reach each other through the layer on first use, so they may
// call each other in cycles. Several layers may live in one process.
// This header only names the helpers; battleai/battleai.h (or each
// helper's own header) makes their entries usable.
#pragma once

#include <memory>

#include "battleai/boot/boot.h"
#include "battleai/error.h"
#include "battleai/fault.h"
#include "battleai/host/host.h"
#include "battleai/platform.h"

namespace battleai {

class HostConfig;
class AiContextHelper;
class ConfigDataHelper;
struct CdDataTable;
class ActionHelper;
class HurtHelper;
class TargetHelper;
class EffectHelper;
class CharacterHelper;
class SummonHelper;
class HitLabelHelper;
class MarkHelper;
class ExecHelper;
class SkillHelper;
class StatHelper;
class DataCacheHelper;
class ProjectileHelper;
class UiUnitHelper;

// Raises AssertionError for a registry entry used before boot created it.
[[noreturn]] void raise_unbooted(const char* name);

class Layer {
 public:
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  ~Layer();

  const BootInfo& boot_info() const { return info_; }
  const std::string& platform() const { return info_.platform; }
  const HostServices& host() const { return host_; }
  Console& console() const { return *console_; }
  FileReader& file_reader() const { return *file_reader_; }
  // BootOptions::fault_handler; empty when faults propagate (see fault.h).
  const FaultHandler& fault_handler() const { return fault_handler_; }
  // BootOptions::legacy_results: the earlier layer's results where they
  // differ from the sound ones.
  bool legacy_results() const { return legacy_results_; }

  // Registry entries, in creation order. Reaching an entry before boot has
  // created it is a programming fault and raises AssertionError.
  HostConfig& g_hostconfig() const { return entry(g_hostconfig_, "g_hostconfig"); }
  AiContextHelper& g_aihelper() const { return entry(g_aihelper_, "g_aihelper"); }
  ConfigDataHelper& g_datahelper() const { return entry(g_datahelper_, "g_datahelper"); }
  const CdDataTable& g_cddata() const { return entry(g_cddata_, "g_cddata"); }
  ActionHelper& g_actionhelper() const { return entry(g_actionhelper_, "g_actionhelper"); }
  HurtHelper& g_hurthelper() const { return entry(g_hurthelper_, "g_hurthelper"); }
  TargetHelper& g_targethelper() const { return entry(g_targethelper_, "g_targethelper"); }
  EffectHelper& g_effecthelper() const { return entry(g_effecthelper_, "g_effecthelper"); }
  CharacterHelper& g_characterhelper() const {
    return entry(g_characterhelper_, "g_characterhelper");
  }
  SummonHelper& g_summonhelper() const { return entry(g_summonhelper_, "g_summonhelper"); }
  HitLabelHelper& g_hitlabel() const { return entry(g_hitlabel_, "g_hitlabel"); }
  MarkHelper& g_markhelper() const { return entry(g_markhelper_, "g_markhelper"); }
  ExecHelper& g_exechelper() const { return entry(g_exechelper_, "g_exechelper"); }
  SkillHelper& g_skillhelper() const { return entry(g_skillhelper_, "g_skillhelper"); }
  StatHelper& g_stathelper() const { return entry(g_stathelper_, "g_stathelper"); }
  DataCacheHelper& g_cachehelper() const { return entry(g_cachehelper_, "g_cachehelper"); }
  ProjectileHelper& g_projectilehelper() const {
    return entry(g_projectilehelper_, "g_projectilehelper");
  }
  UiUnitHelper& g_uiunithelper() const { return entry(g_uiunithelper_, "g_uiunithelper"); }

 private:
  friend std::unique_ptr<Layer> boot(const BootOptions& options);
  explicit Layer(const BootOptions& options);

  template <typename T>
  static T& entry(const std::unique_ptr<T>& p, const char* name) {
    if (!p) raise_unbooted(name);
    return *p;
  }

  BootInfo info_;
  HostServices host_;
  std::unique_ptr<StdoutConsole> own_console_;
  std::unique_ptr<PlainFileReader> own_file_reader_;
  Console* console_ = nullptr;
  FileReader* file_reader_ = nullptr;
  FaultHandler fault_handler_;
  bool legacy_results_ = false;

  std::unique_ptr<HostConfig> g_hostconfig_;
  std::unique_ptr<AiContextHelper> g_aihelper_;
  std::unique_ptr<ConfigDataHelper> g_datahelper_;
  std::unique_ptr<const CdDataTable> g_cddata_;
  std::unique_ptr<ActionHelper> g_actionhelper_;
  std::unique_ptr<HurtHelper> g_hurthelper_;
  std::unique_ptr<TargetHelper> g_targethelper_;
  std::unique_ptr<EffectHelper> g_effecthelper_;
  std::unique_ptr<CharacterHelper> g_characterhelper_;
  std::unique_ptr<SummonHelper> g_summonhelper_;
  std::unique_ptr<HitLabelHelper> g_hitlabel_;
  std::unique_ptr<MarkHelper> g_markhelper_;
  std::unique_ptr<ExecHelper> g_exechelper_;
  std::unique_ptr<SkillHelper> g_skillhelper_;
  std::unique_ptr<StatHelper> g_stathelper_;
  std::unique_ptr<DataCacheHelper> g_cachehelper_;
  std::unique_ptr<ProjectileHelper> g_projectilehelper_;
  std::unique_ptr<UiUnitHelper> g_uiunithelper_;
};

}  // namespace battleai
