#include "NSManagedObject.h"
#include "ZVCoreData.h"
#include "ZVObjectContext.h"

ZVCoreDataError NSManagedObject::save(std::function<void(const ZVCoreDataError&)> completion)
{
    return ZVCoreData::instance().save(std::move(completion));
}

void NSManagedObject::delobject(const std::shared_ptr<NSManagedObject>& object)
{
    if (object)
        ZVCoreData::instance().mainObjectContext().deleteObject(object);
}

void NSManagedObject::willChangeValue()
{
    if (m_state != State::Registered || m_changed)
        return;
    ZVObjectContext& context = ZVCoreData::instance().mainObjectContext();
    // An object of a context that has since been closed no longer reaches the store.
    if (context.generation() == m_contextGeneration)
        context.objectDidChange(*this);
}
