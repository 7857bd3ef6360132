# The save file's AES-128 key and initialisation vector: 16 ASCII characters each (letters, digits
# and - _ . + = / ! @ # % *). A save file can only be read by a build with the values it was
# written with, so change them only together with a way to carry old saves over.
# Another file can stand in for this one: cmake -DEMBERWALK_SAVE_CIPHER_CONFIG=/path/to/file.cmake
set(EMBERWALK_SAVE_AES_KEY "Kt7vQ2mZx9LpR4cW")
set(EMBERWALK_SAVE_AES_IV "b3NfY8hJ1uTq6EsD")
