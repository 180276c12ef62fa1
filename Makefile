# Sheenframe's entry points. Every target first makes sure the Debian
# packages it needs are there (scripts/install-deps does nothing when they
# are), then configures its own build directory with CMake and Ninja.
#
#   make demo    build, then render the GDI primitives picture into out/
#   make test    plain and AddressSanitizer+UBSan builds, every test of both
#   make build   the plain build only (build/)
#   make bench   Release build with the benchmarks, run against their baselines
#   make fuzz    clang build of the libFuzzer targets (build-fuzz/)
#   make clean   remove the build directories and out/

SHELL := /bin/bash
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# Warnings are errors in every build: the tree is kept at zero warnings.
CONFIGURE = cmake -S . -G Ninja -Wno-dev -DSHEENFRAME_WERROR=ON $(CMAKE_FLAGS)
CTEST = ctest --output-on-failure -j$(JOBS)

export ASAN_OPTIONS := detect_leaks=1
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1

DEMO_OUTPUT := out/primitives.png

.PHONY: build deps test demo bench fuzz clean help

build: deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSHEENFRAME_SANITIZE=OFF -DSHEENFRAME_BENCH=OFF -DSHEENFRAME_FUZZ=OFF
	cmake --build build -j $(JOBS)

deps:
	@scripts/install-deps

test: build
	$(CTEST) --test-dir build
	$(CONFIGURE) -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSHEENFRAME_SANITIZE=ON -DSHEENFRAME_BENCH=OFF -DSHEENFRAME_FUZZ=OFF
	cmake --build build-asan -j $(JOBS)
	$(CTEST) --test-dir build-asan

demo: build
	build/bin/sheenframe primitives -o $(DEMO_OUTPUT)
	@echo "demo: the primitives picture is $(CURDIR)/$(DEMO_OUTPUT)"

bench:
	@scripts/install-deps --bench
	$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release \
	  -DSHEENFRAME_SANITIZE=OFF -DSHEENFRAME_BENCH=ON -DSHEENFRAME_FUZZ=OFF
	cmake --build build-bench -j $(JOBS) --target sheen_bench
	build-bench/bin/sheen_bench

fuzz:
	@scripts/install-deps --fuzz
	CC=clang CXX=clang++ $(CONFIGURE) -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSHEENFRAME_SANITIZE=OFF -DSHEENFRAME_BENCH=OFF -DSHEENFRAME_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target picture_fuzz
	@echo "fuzz: run it with build-fuzz/bin/picture_fuzz -max_total_time=60 fuzz/corpus"

clean:
	rm -rf build build-asan build-bench build-fuzz out

help:
	@sed -n '5,10s/^# \{0,1\}//p' Makefile
