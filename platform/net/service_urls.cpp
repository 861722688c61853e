#include "platform/net/service_urls.h"

#include <cassert>
#include <memory>

#include "platform/core/engine.h"

namespace bolt::net {

ServiceUrls& installServiceUrls(Engine& engine, ServiceUrls urls) {
  return engine.setService(std::make_shared<ServiceUrls>(std::move(urls)));
}

const ServiceUrls& serviceUrls() {
  Engine* engine = Engine::current();
  assert(engine && "service addresses asked for with no live engine");
  if (const ServiceUrls* urls = engine->service<ServiceUrls>()) return *urls;
  return installServiceUrls(*engine, {});
}

}  // namespace bolt::net
