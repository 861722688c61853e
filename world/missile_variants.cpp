/*
 * Varies the standard missile by overriding its start, its per-step flight or its end. The flight
 * overrides first let `EndLifeByTime` act and stop if `activate` is set, then pick a target, steer
 * and change speed in their own order. `activate` is the shared mark that the missile's end has
 * begun, and it keeps later steps from flying or ending it again. Variants that release other
 * objects spawn them from templates at the missile's own position.
 */
#include "world/missile_variants.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/physics/physics_world.h"
#include "world/missile_spawner.h"

namespace bolt::world {

namespace {
constexpr float kAirToAirWobble = 2.0f;
constexpr float kAirToAirBoost = 20.0f;
constexpr float kJavelinClimbRate = -20.0f;
constexpr float kJavelinApexTurn = 50.0f;
constexpr float kJavelinDiveTurn = 180.0f;
constexpr float kJavelinDiveRate = 80.0f;
constexpr float kJavelinStillFrom = 1.5f;
constexpr float kJavelinStillUntil = 1.6f;
constexpr float kSplitScatter = 0.2f;
const Vec3 kRicochetSpawnerAngles{260, 0, 0};
}  // namespace

// Leaves `offSet` alone, since `fixedUpdate` sets it on every hunting step.
void AirToAir::start() {
  currentSpeed = startSpeed;
  UseGravity(false);
}

void AirToAir::fixedUpdate() {
  EndLifeByTime();
  if (activate) return;
  chooseTarget();
  // The target is already chosen during the drop, but pursuit and acceleration wait until the age
  // passes `activateMissile`. At a `fallSpeed` of 10 and a step of 0.02 s, the missile sinks 0.2
  // units per step.
  if (time <= activateMissile) {
    object().translate(-object().up() * (fallSpeed * engine().time().fixedDeltaTime));
    return;
  }
  offSet = kAirToAirWobble;
  PersuitTarget3D();
  Accelerate(kAirToAirBoost);
}

void Carrier::start() {
  MissileScript::start();
  // Turns the length of the release window into the age at which it ends: with the defaults, 1 + 5
  // = 6, so releases happen between ages 1 and 6.
  spawnCarrierTime += startSpawn;
  timeTemp = spawnTimeTic;
}

void Carrier::update() {
  // The countdown also runs before `startSpawn`. With a start of 3 and a tick of 1 it has long run
  // out by age 3, so the first release comes at once. The check for 0 stops it from falling
  // further while it waits.
  if (timeTemp >= 0) timeTemp -= engine().time().fixedDeltaTime;
  if (time < startSpawn || time > spawnCarrierTime || activate || timeTemp > 0) return;
  activate = true;
  timeTemp = spawnTimeTic;
  if (!missile.empty()) {
    data::spawn(engine(), missile, object().position(), eulerDegrees(spawAngle));
    // Negates all three angles for the next release, so {0, 30, 0} is followed by {0, -30, 0}. The
    // angle is used as it stands, without the carrier's own rotation.
    if (mirror) spawAngle = -spawAngle;
  }
  activate = false;
}

void JavelinMissile::start() {
  UseGravity(false);
  timeToSetTarget = 0;
  offSet = 0;
  currentSpeed = startSpeed;
}

// Moves through climb, drop and dive, with `addTarget` false during the climb and true from the
// apex on. Pursuit runs in all three phases, and `turnSpeed` sets how it differs between drop and
// dive.
void JavelinMissile::fixedUpdate() {
  EndLifeByTime();
  if (activate) return;
  if (currentSpeed >= 0 && !addTarget) Accelerate(kJavelinClimbRate);
  // Tested right after the slowing, so the step that takes the speed below 0 also handles the
  // apex. `addTarget` then shuts both climb branches for good. From a `startSpeed` of 30 the apex
  // comes after about 1.5 s.
  if (currentSpeed < 0 && !addTarget) {
    chooseTarget();
    turnSpeed = kJavelinApexTurn;
    currentSpeed = 0;
    UseGravity(true);
    addTarget = true;
  }
  if (addTarget) temporalTime += engine().time().fixedDeltaTime;
  if (temporalTime > timeInactive) {
    UseGravity(false);
    // Times count from the apex. With `timeInactive` 1, gravity goes off after 1 s,
    // `RemoveForces(true)` begins after 2.5 s and `RemoveForces(false)` follows it after 2.6 s.
    // From then on both run each step, so their order decides which one has the last word.
    if (temporalTime > timeInactive + kJavelinStillFrom) RemoveForces(true);
    if (temporalTime > timeInactive + kJavelinStillUntil) RemoveForces(false);
    turnSpeed = kJavelinDiveTurn;
    Accelerate(kJavelinDiveRate);
  }
  PersuitTarget3D();
}

void LowFlyMissile::start() {
  currentSpeed = startSpeed;
  UseGravity(false);
  offSet = 0;
}

void LowFlyMissile::fixedUpdate() {
  EndLifeByTime();
  if (activate) return;
  chooseTarget();
  bool overGround = false;
  // The ray goes straight down in world space, whatever the missile's tilt, and ignores trigger
  // volumes. A `whatIsGround` of -1 converts to a mask with all 32 bits set. Without a physics
  // world the missile counts as off the ground and sinks.
  if (physics::PhysicsWorld* world = physics::worldOf(engine()))
    overGround = world
                     ->raycast(object().position(), {0, -1, 0}, distanceToGround, static_cast<uint32_t>(whatIsGround),
                               physics::QueryTriggers::Ignore)
                     .has_value();
  if (overGround) {
    Accelerate(accelerationSpeed);
    PersuitTargetZX();
  } else {
    PersuitTargetZX();
    object().translate(-object().up() * (fallSpeed * engine().time().fixedDeltaTime));
  }
}

void RacemeMissile::start() {
  UseGravity(false);
  offSet = 0;
  currentSpeed = startSpeed;
}

void RacemeMissile::update() {
  activateOthersTime -= engine().time().deltaTime();
  // `activate` keeps the timer from splitting a missile whose end has already begun.
  if (activateOthersTime <= 0 && !activate) Split();
}

void RacemeMissile::Split() {
  // The pose is stored once so that all copies scatter around the same point, up to 0.2 units
  // away, each with its own random turn.
  m_Position = object().position();
  m_Rotation = object().rotation();
  activate = true;
  if (!missile.empty())
    for (int n = 0; n < numberToSpaw; ++n)
      data::spawn(engine(), missile, m_Position + engine().random().insideUnitSphere() * kSplitScatter,
                  m_Rotation * engine().random().rotation());
  MissileContact();
}

void Ricochet::bounce(Object& other) {
  if (!strikes(other)) return;
  activate = true;
  // The count includes the present contact. A missile with 3 leaves a spawner set to 2, whose
  // missiles leave one set to 1, and those leave none.
  if (numberOfJump > 1) {
    if (!spawner.empty())
      if (Object* copy = data::spawn(engine(), spawner, object().position(), eulerDegrees(kRicochetSpawnerAngles)))
        if (auto* s = copy->get<MissileSpawner>()) s->ricochetNumber = numberOfJump - 1;
    MissileContact();
  }
  MissileContact();
}

void Ricochet::onTriggerEnter(Component& other) {
  if (damageOnTrigger) bounce(other.object());
}

void Ricochet::onCollisionEnter(const Collision& c) {
  // A collision can arrive without a collider, and then there is no object to test.
  if (damageOnCollision && c.collider) bounce(c.collider->object());
}

// The extra spawns take the fixed `rotation` in degrees, while the explosion takes the missile's
// own. Unset entries are skipped, and the object is destroyed only after its pose has been read.
void SpawnMissile::MissileContact() {
  activate = true;
  if (!explosion.empty()) data::spawn(engine(), explosion, object().position(), object().rotation());
  m_Position = object().position();
  for (const TemplateRef& each : spawn)
    if (!each.empty()) data::spawn(engine(), each, m_Position, eulerDegrees(rotation));
  object().destroy();
}

void AirToAir::reflect() {
  Registry::get()
      .type<AirToAir>("AirToAir")
      .base<MissileScript>()
      .field("activateMissile", &AirToAir::activateMissile)
      .field("fallSpeed", &AirToAir::fallSpeed);
}

void Carrier::reflect() {
  Registry::get()
      .type<Carrier>("Carrier")
      .base<MissileScript>()
      .field("startSpawn", &Carrier::startSpawn)
      .field("spawnTimeTic", &Carrier::spawnTimeTic)
      .field("spawnCarrierTime", &Carrier::spawnCarrierTime)
      .field("mirror", &Carrier::mirror)
      .field("missile", &Carrier::missile)
      .field("spawAngle", &Carrier::spawAngle)
      .field("timeTemp", &Carrier::timeTemp);
}

void JavelinMissile::reflect() {
  Registry::get()
      .type<JavelinMissile>("JavelinMissile")
      .base<MissileScript>()
      .field("timeInactive", &JavelinMissile::timeInactive)
      .field("temporalTime", &JavelinMissile::temporalTime);
}

void LowFlyMissile::reflect() {
  Registry::get()
      .type<LowFlyMissile>("LowFlyMissile")
      .base<MissileScript>()
      .field("fallSpeed", &LowFlyMissile::fallSpeed)
      .field("whatIsGround", &LowFlyMissile::whatIsGround)
      .field("distanceToGround", &LowFlyMissile::distanceToGround);
}

void RacemeMissile::reflect() {
  Registry::get()
      .type<RacemeMissile>("RacemeMissile")
      .base<MissileScript>()
      .field("missile", &RacemeMissile::missile)
      .field("numberToSpaw", &RacemeMissile::numberToSpaw)
      .field("activateOthersTime", &RacemeMissile::activateOthersTime)
      .field("m_Position", &RacemeMissile::m_Position)
      .field("m_Rotation", &RacemeMissile::m_Rotation)
      .op("Split", &RacemeMissile::Split);
}

void Ricochet::reflect() {
  Registry::get()
      .type<Ricochet>("Ricochet")
      .base<MissileScript>()
      .field("numberOfJump", &Ricochet::numberOfJump)
      .field("spawner", &Ricochet::spawner);
}

void SpawnMissile::reflect() {
  Registry::get()
      .type<SpawnMissile>("SpawnMissile")
      .base<MissileScript>()
      .field("spawn", &SpawnMissile::spawn)
      .field("rotation", &SpawnMissile::rotation)
      .field("m_Position", &SpawnMissile::m_Position);
}

// A new variant needs its `reflect` call added here to be registered along with the others.
void registerMissileVariants() {
  AirToAir::reflect();
  Carrier::reflect();
  JavelinMissile::reflect();
  LowFlyMissile::reflect();
  RacemeMissile::reflect();
  Ricochet::reflect();
  SpawnMissile::reflect();
}

}  // namespace bolt::world
