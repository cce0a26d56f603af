#pragma once

// The manager as far as the benches' windows ask it, and a demo bench that installs one.
#include "BenchApplication.h"
#include "BenchSession.h"
#include "../tests/support/ui/StubManage.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/security/AEApplicationSecurity.h"
#include "objmodel/core/EZDataProvider.h"

#include <memory>

// The gateway and the object model's provider where the bench has them, the administrator's
// security (every page shows) when asked; nothing stored.
class TBenchManage : public lw::test::StubManage {
public:
    TBenchManage(TAEDataProvider* gateway, TEZDataProvider* provider, bool administrator) : FGateway(gateway), FProvider(provider)
    {
        if (administrator) {
            FSecurity = std::make_unique<TAEApplicationSecurity>(*gateway);
            FSecurity->Refresh();
        }
    }
    TAEDataProvider* Gateway() const override { return FGateway; }
    TAEApplicationSecurity* Security() const override { return FSecurity.get(); }
    TEZDataProvider* DataProvider() const override { return FProvider; }

private:
    TAEDataProvider* FGateway;
    TEZDataProvider* FProvider;
    std::unique_ptr<TAEApplicationSecurity> FSecurity;
};

namespace bench {

// A demo bench of the widget benches (the application made first) whose windows ask its
// manager, installed from Install until the bench goes.
struct ManagedDemoBench : DemoBench {
    std::unique_ptr<IManage> Manage;

    ManagedDemoBench() { App(); }

    void Install(std::unique_ptr<IManage> manage)
    {
        Manage = std::move(manage);
        SetManage(Manage.get());
    }
    ~ManagedDemoBench() { SetManage(nullptr); }
};

}  // namespace bench
