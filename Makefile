# The two set-up commands: `make run` and `make test`. Each installs what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# CI treats compiler warnings as errors.
WERROR := $(if $(CI),ON,OFF)

.PHONY: deps build run test clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DGERAPON_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game looks its data files up in the current directory: start it from its own folder.
run: build
	cd $(BUILD_DIR)/run && ./gerapon

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
