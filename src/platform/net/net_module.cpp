#include "platform/net/net_module.h"

#include "platform/core/log.h"
#include "platform/net/web_request.h"

namespace platform {
namespace {

class NetModule : public AppModule {
 public:
  const char* Name() const override { return "net"; }
  void Shutdown(World&) override {
    if (WebRequest::Running() == 0) return;
    WebRequest::CancelAll();
    // A worker notices the cancel within about a second (curl's progress call-back).
    if (!WebRequest::WaitAllFinished(3.0)) Log::Warning("web requests: a transfer did not end in time at exit");
  }
};

}  // namespace

std::unique_ptr<AppModule> MakeNetModule() { return std::make_unique<NetModule>(); }

}  // namespace platform
