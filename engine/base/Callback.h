// Target + member-function callbacks: a notification is made only when both are set.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
using SEL_MenuHandler = void (Ref::*)(Ref* sender);
using SEL_SCHEDULE = void (Ref::*)(float dt);
using SEL_CallFuncO = void (Ref::*)(Ref* object);

// Turn a derived class's member function into a selector: `callfunc_selector(MyLayer::bar)`.
#define callfunc_selector(member) static_cast<engine::SEL_CallFunc>(&member)
#define callfuncN_selector(member) static_cast<engine::SEL_CallFuncN>(&member)
#define callfuncND_selector(member) static_cast<engine::SEL_CallFuncND>(&member)
#define menu_selector(member) static_cast<engine::SEL_MenuHandler>(&member)
#define schedule_selector(member) static_cast<engine::SEL_SCHEDULE>(&member)
#define callfuncO_selector(member) static_cast<engine::SEL_CallFuncO>(&member)

} // namespace engine
