// Proxies of the host objects, for a host put between the layer and the
// reference engine (a fuzzer's hostile host): a proxy stands for one object
// of the engine, forwards every method to it, hands the layer proxies for
// the objects it answers and the engine its own objects for the proxies the
// layer passes, so that no proxy ever reaches the engine. What a proxy
// answers passes through ProxyAnswers on its way to the layer, which may
// change it; the engine's own state never sees a changed answer.
//
// ObjectProxies makes the proxies, one per engine object for the whole
// battle (a proxy is stateless, so an engine object reused for a later one
// keeps its proxy): the layer sees one pointer for one object. The service
// wrappers of wrappers.h map through it when given it, and the engine hands
// its own objects through it as BattleOptions::objects.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "battleai/engine/objectbridge.h"
#include "battleai/host/hurtparam.h"
#include "battleai/host/objects.h"
#include "battleai/host/value.h"

namespace battleai::testing {

// How the answers of the proxies change on their way to the layer. Each
// method is given the engine's answer (objects already proxies) and returns
// the one the layer sees; the defaults keep every answer.
class ProxyAnswers {
 public:
  virtual ~ProxyAnswers();
  virtual double number(double honest) { return honest; }
  virtual int code(int honest) { return honest; }
  virtual bool truth(bool honest) { return honest; }
  virtual Value value(const Value& honest) { return honest; }
  // An object answer; `nil_ok` when the interface lets it be nullptr.
  virtual Character* character(Character* honest, bool) { return honest; }
  virtual InnerEffect* innereffect(InnerEffect* honest, bool) { return honest; }
  virtual EffectCaster* effectcaster(EffectCaster* honest, bool) { return honest; }
  virtual SpecialSkill* specialskill(SpecialSkill* honest, bool) { return honest; }
  virtual Projectile* projectile(Projectile* honest, bool) { return honest; }
  // How many entries of a list answer of `honest` entries the layer sees:
  // the first ones, and past the last the list's entries again from its
  // first (none when it has none). Each entry then passes through the
  // answer of its kind.
  virtual std::size_t length(std::size_t honest) { return honest; }
};

class ObjectProxies final : public engine::ObjectBridge {
 public:
  // `answers` (not owned) changes the proxies' answers; nullptr keeps them.
  explicit ObjectProxies(ProxyAnswers* answers = nullptr);
  ~ObjectProxies() override;
  ObjectProxies(const ObjectProxies&) = delete;
  ObjectProxies& operator=(const ObjectProxies&) = delete;

  ProxyAnswers& answers() const { return *answers_; }

  // The proxy of an engine object, made on first use; nullptr for nullptr.
  Character* to_layer(Character* c) override;
  InnerEffect* to_layer(InnerEffect* e) override;
  EffectCaster* to_layer(EffectCaster* c) override;
  SummonCaster* to_layer(SummonCaster* c) override;
  Projectile* to_layer(Projectile* p) override;
  SpecialSkill* to_layer(SpecialSkill* s);
  Value to_layer(const Value& v);
  // A list answer for the layer: the entries' proxies, as many and as
  // changed as the answers say (ProxyAnswers::length and the entry's kind;
  // a skill list's numbers), in storage that the next list of its kind
  // frees: a layer that keeps a list past its next host call reads freed
  // memory, which the address sanitizer reports.
  CharacterList to_layer(CharacterList list);
  InnerEffectList to_layer(InnerEffectList list);
  std::span<const IdLevel> to_layer(std::span<const IdLevel> list);

  // The engine object of a proxy; nullptr for nullptr. Any other pointer
  // (an engine object the layer was never to see, a stray pointer) stops
  // the process with a message: the engine must only get its own objects.
  Character* to_engine(Character* c) override;
  InnerEffect* to_engine(InnerEffect* e);
  EffectCaster* to_engine(EffectCaster* c);
  SummonCaster* to_engine(SummonCaster* c);
  Projectile* to_engine(Projectile* p);
  SpecialSkill* to_engine(SpecialSkill* s);
  Value to_engine(const Value& v);
  HurtParam to_engine(const HurtParam& p);

  // The proxies made so far, in the order they were made: answers that
  // name another object pick from them.
  std::span<Character* const> characters() const;
  std::span<InnerEffect* const> innereffects() const;
  std::span<EffectCaster* const> effectcasters() const;
  std::span<SpecialSkill* const> specialskills() const;
  std::span<Projectile* const> projectiles() const;

 private:
  struct Tables;
  std::unique_ptr<ProxyAnswers> own_answers_;
  ProxyAnswers* answers_;
  std::unique_ptr<Tables> tables_;
};

}  // namespace battleai::testing
