#include <quorvane/ObjectArray.h>

namespace qv {

void ObjectArray::add(Object* object) {
    if (isFull()) {
        return;
    }
    objects[count++] = object;
}

int ObjectArray::remove(Object* object) {
    for (int i = 0; i < count; ++i) {
        if (objects[i] == object) {
            for (int j = i; j < count - 1; ++j) {
                objects[j] = objects[j + 1];
            }
            --count;
            return 0;
        }
    }
    return -1;
}

bool ObjectArray::contains(const Object* object) const {
    for (int i = 0; i < count; ++i) {
        if (objects[i] == object) {
            return true;
        }
    }
    return false;
}

}  // namespace qv
