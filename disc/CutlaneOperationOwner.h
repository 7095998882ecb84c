// The record of one disc operation: its cancel request and which of its
// drives or file trees is inside the library, so a cancel can abort that call.
#pragma once

#include <atomic>

namespace Cutlane {

class BurnerGrabber;
class FileTree;

struct OperationOwner
{
    std::atomic<bool> cancelRequested{false};
    std::atomic<BurnerGrabber*> activeGrabber{nullptr};
    std::atomic<FileTree*> activeTree{nullptr};
};

// Marks a drive or a tree as the owner's active object for one call, unless
// another one is active already (an outer call then keeps the mark).
class OwnerGuard
{
public:
    OwnerGuard(OperationOwner* pOwner, BurnerGrabber* pGrabber, FileTree* pTree)
    {
        if (pOwner != nullptr && pOwner->activeGrabber == nullptr && pOwner->activeTree == nullptr) {
            pOwner->activeGrabber = pGrabber;
            pOwner->activeTree = pTree;
            m_pOwner = pOwner;
        }
    }
    ~OwnerGuard()
    {
        if (m_pOwner != nullptr) {
            m_pOwner->activeGrabber = nullptr;
            m_pOwner->activeTree = nullptr;
        }
    }
    OwnerGuard(const OwnerGuard&) = delete;
    OwnerGuard& operator=(const OwnerGuard&) = delete;

private:
    OperationOwner* m_pOwner = nullptr;
};

}  // namespace Cutlane
