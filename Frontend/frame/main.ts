// Start-up. Imported modules initialise in the order they are listed, each
// after its own imports, and that order matters: the HTTP client first, then
// the stores that register their logout resets, the retail layer (local
// database driver, sync coordinator, constructed but not started), the auth
// module (which starts listening to logouts in other windows) and the
// navigation store.
import { setSandboxTransport } from '@/session/apiClient'
import { restrictConnections } from '@/session/connectionPolicy'
import { createApp } from 'vue'
import { createPinia } from 'pinia'
import '@/retail/notifications'
import '@/retail/localDb'
import '@/retail/customersStore'
import '@/retail/khataStore'
import '@/retail/retailStore'
import '@/retail/syncCoordinator'
import '@/session/auth'
import '@/frame/navigation'

import 'bootstrap/dist/css/bootstrap.min.css'
import 'bootstrap-icons/font/bootstrap-icons.min.css'
import '@fortawesome/fontawesome-free/css/fontawesome.min.css'
import '@fortawesome/fontawesome-free/css/solid.min.css'
import '@fontsource/inter/latin-400.css'
import '@fontsource/inter/latin-500.css'
import '@fontsource/inter/latin-600.css'
import '@fontsource/inter/latin-700.css'
import '@fontsource/inter/latin-800.css'
import 'vue3-toastify/dist/index.css'
import './styles/global.css'

import Vue3Toastify from 'vue3-toastify'
import { TOAST_OPTIONS } from '@/common/toast'
import { setApplicationExit } from '@/session/sessionMode'
import { exitApplication } from './desktopBridge'
import App from './App.vue'
// The welcome screen, the first of every start without a session, comes with
// the entry script and its styles: loaded apart, the shell's engine showed it
// some 25 ms later, waiting on its own script and style sheet. The route's
// lazy import then finds it loaded.
import '@/session/WelcomeView.vue'
import { createAppRouter } from './router'
import { installToastDrag } from './toastDrag'
import { lazyTransport } from './lazyTransport'

// Requests go to this origin and the server's only, from the first one on.
restrictConnections()
// The demo sandbox answers demo requests before anything can send one. Its
// code and seed catalogue load with the first demo request: a start outside
// the demo does not parse or run them before the first screen.
setSandboxTransport(lazyTransport(() => import('@/demo/sandboxTransport').then((sandbox) => sandbox.demoSandboxTransport)))
// The welcome screen's "Exit App" leaves through the desktop bridge.
setApplicationExit(exitApplication)

const app = createApp(App)
app.use(createPinia())
// Installing the router starts the first navigation, which the guard decides.
app.use(createAppRouter())
app.use(Vue3Toastify, TOAST_OPTIONS)
installToastDrag()
app.mount('#app')
