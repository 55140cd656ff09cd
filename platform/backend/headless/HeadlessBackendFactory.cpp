#include "platform/backend/headless/HeadlessBackendFactory.h"

#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/StreamScript.h"

#include <iostream>

namespace {

// The backend owns its script, which reads the process's standard streams.
class ScriptedHeadlessBackend : public HeadlessBackend {
public:
    ScriptedHeadlessBackend() : HeadlessBackend(m_script) {}

private:
    StreamScript m_script{std::cin, std::cout, std::cerr};
};

}  // namespace

BackendStart createHeadlessBackend(const BackendContext& /*context*/)
{
    return std::make_unique<ScriptedHeadlessBackend>();
}
