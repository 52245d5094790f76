#pragma once

#include <cstdint>

// The slice of a worker order the unit itself needs: the order component drives it each
// step and forwards mood changes. Concrete orders live with the order framework.
class IWorkerOrder {
public:
    virtual ~IWorkerOrder() = default;
    virtual void UpdateOrder(int64_t currentMS) = 0;
    virtual void ChangeStatus(int32_t /*status*/) {}
};
