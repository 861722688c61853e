/*
 * Stores the web service addresses in the engine as a shared service and hands them back
 * read-only, with a default-built set as the fallback passed to require.
 */
#include "platform/net/service_urls.h"

#include <memory>

#include "platform/core/engine.h"

namespace bolt::net {

ServiceUrls& installServiceUrls(Engine& engine, ServiceUrls urls) {
  return engine.setService(std::make_shared<ServiceUrls>(std::move(urls)));
}

const ServiceUrls& serviceUrls(Engine& engine) {
  return engine.require<ServiceUrls>("service addresses", "net::installServiceUrls(engine, urls)",
                                     [] { return std::make_shared<ServiceUrls>(); });
}

}  // namespace bolt::net
